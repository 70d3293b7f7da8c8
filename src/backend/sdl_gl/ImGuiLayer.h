// ImGuiLayer: Dear ImGui over SDL and GL ES 3 — one frame per game frame — and the DebugGui
// facade implemented on it, so game code draws developer widgets without including ImGui.
//
//   layer.Init(window, context);      // installs DebugGui
//   layer.ProcessEvent(e);            // every SDL event
//   layer.BeginFrame();               // after the events, before the game's Update
//   layer.Render();                   // after the scene is drawn
//
// Cost: ImGui's own (well under a millisecond for a few widgets); its lists are drawn by our own
// GL ES 3 pass, which reads no GL state back.
#pragma once

#include <SDL.h>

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

private:
    float columnLeft_ = 0, columnWidth_ = 0;
    bool ready_ = false;
    bool inFrame_ = false;
};
