// SdlInput: SDL events → the engine's Input queue. Positions become drawable pixels with the origin
// at the bottom left; the first finger down drives the mouse pointer (button 0); SDL's own
// touch-made mouse events are ignored so a tap counts once.
//
//   SdlInput in;  in.SetSizes(windowW, windowH, drawableW, drawableH);
//   in.SetColumn(left);          // the game drawn in a column from `left` drawable pixels: x is in it
//   in.Handle(event, guiWantsMouse, guiWantsKeyboard);
//
// Cost: O(1) per event.
#pragma once

#include <SDL.h>

class SdlInput {
public:
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void Handle(const SDL_Event& e, bool guiWantsMouse, bool guiWantsKeyboard);
    void SetColumn(int left) { columnLeft_ = static_cast<float>(left); }
    static int KeyOf(SDL_Keycode key); // Input key code, or -1 when the game has no use for it

private:
    float X(float windowX) const { return windowX * scaleX_ - columnLeft_; }
    float Y(float windowY) const { return static_cast<float>(drawableH_) - windowY * scaleY_; }

    int drawableW_ = 1, drawableH_ = 1;
    float scaleX_ = 1, scaleY_ = 1;
    float columnLeft_ = 0;
    SDL_FingerID primary_ = 0;
    bool hasPrimary_ = false;
    bool buttonHeld_[3] = {};
};
