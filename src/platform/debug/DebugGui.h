// DebugGui: immediate-mode developer widgets drawn over the game (buttons, boxes, labels, small
// windows). Call them from Update; the window backend draws them with that frame. Without a GUI
// backend (headless runs, tests) every call does nothing and buttons never report a click.
//
//   if (DebugGui::Button({w - 100, 50, 100, 50}, "DevMenu")) visible = !visible;
//   DebugGui::Box({x, y, 300, 200}, "Developer Menu");
//   if (DebugGui::BeginWindow("Logs", {20, 20, 500, 300}, &open)) { DebugGui::Text("..."); }
//   DebugGui::EndWindow();                       // always pair with BeginWindow
//
// Coordinates are GUI units with the origin at the top left (y down, as GUI layouts are written);
// ScreenSize() gives the extent (the input's screen headless). The absolute widgets asked for since
// the last NewFrame() are kept in Drawn(), with or without a backend, so that a headless run can
// tell what a window would show. Cost: one virtual call and one record per widget.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace DebugGui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // top left corner and size
};

bool Available();       // a GUI backend is drawing
glm::vec2 ScreenSize(); // GUI units (the input's screen pixels when unavailable)
bool WantsPointer();    // the pointer is over a debug widget (the game should ignore it)

// Absolute widgets.
bool Button(const Rect& r, std::string_view label); // true on the frame it is clicked
void Box(const Rect& r, std::string_view title);
void Label(const Rect& r, std::string_view text, bool centered = false);

// What the absolute widgets asked for since the last NewFrame() show.
struct DrawnText {
    std::string text;
    Rect rect;
    bool interactive = false; // a button
};
void NewFrame(); // the frame loop, before the frame's updates
const std::vector<DrawnText>& Drawn();

// Windows with automatic layout inside.
bool BeginWindow(std::string_view title, const Rect& initial, bool* open = nullptr);
void EndWindow();
void Text(std::string_view text, const glm::vec4& color = glm::vec4(1.f));
bool LayoutButton(std::string_view label);
bool Checkbox(std::string_view label, bool* value);
void SameLine();
void Separator();
// A scrolled region filling the rest of the window; follows the bottom when it was there.
void BeginScrollRegion(std::string_view id);
void EndScrollRegion();

// The backend side: the window backend installs one for the lifetime of its GUI.
class Impl {
public:
    virtual ~Impl() = default;
    virtual glm::vec2 ScreenSize() = 0;
    virtual bool WantsPointer() = 0;
    virtual bool Button(const Rect& r, std::string_view label) = 0;
    virtual void Box(const Rect& r, std::string_view title) = 0;
    virtual void Label(const Rect& r, std::string_view text, bool centered) = 0;
    virtual bool BeginWindow(std::string_view title, const Rect& initial, bool* open) = 0;
    virtual void EndWindow() = 0;
    virtual void Text(std::string_view text, const glm::vec4& color) = 0;
    virtual bool LayoutButton(std::string_view label) = 0;
    virtual bool Checkbox(std::string_view label, bool* value) = 0;
    virtual void SameLine() = 0;
    virtual void Separator() = 0;
    virtual void BeginScrollRegion(std::string_view id) = 0;
    virtual void EndScrollRegion() = 0;
};
void SetImpl(Impl* impl); // null uninstalls

} // namespace DebugGui
