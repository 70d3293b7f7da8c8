// ImGuiLayer: Dear ImGui over SDL and GL ES 3 — one frame per game frame while the debug GUI is in
// use — and the DebugGui facade implemented on it, so game code draws developer widgets without
// including ImGui.
//
//   layer.Init(window, context);      // installs DebugGui
//   layer.ProcessEvent(e);            // every SDL event
//   layer.BeginFrame();               // after the events, before the game's Update
//   layer.Render();                   // after the scene is drawn
//
// While no widget is asked for, ImGui's frame is skipped (in a browser its cursor update alone was a
// DOM write a frame); the first widget of a frame starts it, with that frame's events, so a menu shows
// on the frame it opens. After a frame with widgets the next one starts at once, as before, until one
// passes with none and ImGui no longer wants the pointer or the keys.
// Cost: none while idle; ImGui's own otherwise (well under a millisecond for a few widgets); its
// lists are drawn by our own GL ES 3 pass, which reads no GL state back.
#pragma once

#include <SDL.h>
#include <vector>

class ImGuiLayer {
public:
    bool Init(SDL_Window* window, void* glContext);
    void Shutdown();
    void ProcessEvent(const SDL_Event& e);
    void BeginFrame();
    // The game's column in the window, in window units: the GUI lives inside it (0 width: all of it).
    void SetColumn(float left, float width) { columnLeft_ = left, columnWidth_ = width; }
    void Render();   // ends the frame and draws it (no-op without a begun frame)
    void EndFrame(); // ends the frame without drawing (when rendering was skipped)
    bool WantsMouse() const;
    bool WantsKeyboard() const;
    bool Ready() const { return ready_; }
    bool Running() const { return inFrame_; } // ImGui's frame has started this game frame

    // The widgets' side: starts ImGui's frame if this game frame has none yet; false outside a game frame.
    bool Use();
    // GUI units: ImGui's display, or what it will be when its frame has not started.
    void DisplaySize(float& width, float& height) const;

private:
    void StartFrame();
    void Finished(); // after ImGui's frame (or the game frame without one)

    SDL_Window* window_ = nullptr;
    float columnLeft_ = 0, columnWidth_ = 0;
    bool ready_ = false;
    bool inFrame_ = false;
    bool open_ = false;           // between BeginFrame and Render / EndFrame
    bool eager_ = true;           // start ImGui's frame in BeginFrame
    bool used_ = false;           // a widget was asked for in this frame
    std::vector<SDL_Event> held_; // this frame's presses, wheel and text, for a frame not started yet
};
