/*
 * Turns SDL mouse, finger and key events into calls on the Input queue, with positions in drawable
 * pixels. SetSizes has to run before Handle sees a position, because it supplies the scale and
 * height used to convert it. The GUI flags hold back presses but not releases; for mouse buttons,
 * what Handle remembers of earlier presses decides which releases go through.
 */
#include "backend/sdl_gl/SdlInput.h"

#include "platform/input/Input.h"

#include <algorithm>

// Sizes below 1 count as 1, so a zero-sized window causes no division by zero. A 540 wide window
// with a 1080 wide drawable gets scaleX_ 2, so window x 100 becomes 200, less the column's left
// edge.
void SdlInput::SetSizes(int ww, int wh, int dw, int dh) {
    drawableW_ = std::max(dw, 1);
    drawableH_ = std::max(dh, 1);
    scaleX_ = static_cast<float>(drawableW_) / static_cast<float>(std::max(ww, 1));
    scaleY_ = static_cast<float>(drawableH_) / static_cast<float>(std::max(wh, 1));
}

int SdlInput::KeyOf(SDL_Keycode k) {
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<int>(k); // ASCII
    switch (k) {
    case SDLK_ESCAPE:
        return Input::Escape;
    case SDLK_SPACE:
        return Input::Space;
    case SDLK_BACKQUOTE:
        return Input::Backquote;
    case SDLK_F1:
        return Input::F1;
    case SDLK_F2:
        return Input::F2;
    case SDLK_F3:
        return Input::F3;
    default:
        return -1;
    }
}

void SdlInput::Handle(const SDL_Event& e, bool guiWantsMouse, bool guiWantsKeyboard) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        Input::QueueMouseMove(X(static_cast<float>(e.motion.x)), Y(static_cast<float>(e.motion.y)));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                      : e.button.button == SDL_BUTTON_RIGHT  ? 1
                      : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                             : -1;
        // Other buttons have no slot in buttonHeld_, so they must leave before b is used as an
        // index.
        if (b < 0) return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // A press on a debug widget is the GUI's; its release still reaches the game if the game
        // saw the press, so no button stays stuck.
        if (down && guiWantsMouse) return;
        if (!down && !buttonHeld_[b]) return;
        buttonHeld_[b] = down;
        Input::QueueMouseButton(b, down, X(static_cast<float>(e.button.x)),
                                Y(static_cast<float>(e.button.y)));
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions from the top left, so they skip X() and Y(). At
        // 1080x1920 with no column, (0.25, 0.25) becomes (270, 1440).
        const float x = e.tfinger.x * static_cast<float>(drawableW_) - columnLeft_;
        const float y = (1.f - e.tfinger.y) * static_cast<float>(drawableH_);
        const int id = static_cast<int>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            if (guiWantsMouse) return;
            Input::QueueTouch(id, TouchPhase::Began, x, y);
            // While one finger is primary, later ones queue touches only. A finger already down
            // does not take over when it lifts; the next new press does.
            if (!hasPrimary_) {
                hasPrimary_ = true;
                primary_ = e.tfinger.fingerId;
                Input::QueueMouseButton(0, true, x, y);
            }
        } else if (e.type == SDL_FINGERMOTION) {
            Input::QueueTouch(id, TouchPhase::Moved, x, y);
            if (hasPrimary_ && primary_ == e.tfinger.fingerId) Input::QueueMouseMove(x, y);
        } else {
            Input::QueueTouch(id, TouchPhase::Ended, x, y);
            if (hasPrimary_ && primary_ == e.tfinger.fingerId) {
                hasPrimary_ = false;
                Input::QueueMouseButton(0, false, x, y);
            }
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return;
        const int k = KeyOf(e.key.keysym.sym);
        if (k < 0) return;
        const bool down = e.type == SDL_KEYDOWN;
        if (down && guiWantsKeyboard) return;
        Input::QueueKey(k, down);
        return;
    }
    default:
        return;
    }
}
