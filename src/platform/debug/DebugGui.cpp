/*
 * Passes each widget call to the backend behind gImpl, which is borrowed and not owned here.
 * Button, Box and Label also append to gDrawn before the backend is asked, while window and layout
 * widgets leave no record. NewFrame empties that list; without it the records would pile up from
 * frame to frame.
 */
#include "platform/debug/DebugGui.h"

#include "platform/input/Input.h"

namespace DebugGui {

namespace {
Impl* gImpl = nullptr;
std::vector<DrawnText> gDrawn;
// Copies the text, since the caller's view may not outlive the call while the record lasts until
// NewFrame.
void Record(std::string_view text, const Rect& r, bool interactive) {
    gDrawn.push_back({std::string(text), r, interactive});
}
} // namespace

void NewFrame() {
    gDrawn.clear();
}
const std::vector<DrawnText>& Drawn() {
    return gDrawn;
}

void SetImpl(Impl* impl) {
    gImpl = impl;
}
bool Available() {
    return gImpl != nullptr;
}
glm::vec2 ScreenSize() {
    if (gImpl) return gImpl->ScreenSize();
    return {static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
}
bool WantsPointer() {
    return gImpl && gImpl->WantsPointer();
}
bool Button(const Rect& r, std::string_view label) {
    Record(label, r, true);
    return gImpl && gImpl->Button(r, label);
}
void Box(const Rect& r, std::string_view title) {
    Record(title, r, false);
    if (gImpl) gImpl->Box(r, title);
}
void Label(const Rect& r, std::string_view text, bool centered) {
    Record(text, r, false);
    if (gImpl) gImpl->Label(r, text, centered);
}
bool BeginWindow(std::string_view title, const Rect& initial, bool* open) {
    // False without a backend, so a caller's window body is skipped.
    return gImpl && gImpl->BeginWindow(title, initial, open);
}
void EndWindow() {
    if (gImpl) gImpl->EndWindow();
}
void Text(std::string_view text, const glm::vec4& color) {
    if (gImpl) gImpl->Text(text, color);
}
bool LayoutButton(std::string_view label) {
    return gImpl && gImpl->LayoutButton(label);
}
bool Checkbox(std::string_view label, bool* value) {
    // A null value returns false before the backend sees it.
    return gImpl && value && gImpl->Checkbox(label, value);
}
void SameLine() {
    if (gImpl) gImpl->SameLine();
}
void Separator() {
    if (gImpl) gImpl->Separator();
}
void BeginScrollRegion(std::string_view id) {
    if (gImpl) gImpl->BeginScrollRegion(id);
}
void EndScrollRegion() {
    if (gImpl) gImpl->EndScrollRegion();
}

} // namespace DebugGui
