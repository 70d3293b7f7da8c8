// Input: the device state for the current frame (mouse, touches, keys, screen size).
// The backend feeds raw events; game code reads the frame's state.
//
//   if (Input::GetMouseButtonDown(0)) ...
//   for (int i = 0; i < Input::TouchCount(); ++i) Touch t = Input::GetTouch(i);
//
// Screen coordinates are pixels with the origin at the bottom left.
// A press and release of the same button (or finger) that arrive within one frame are spread over
// two frames, so that no edge is lost. Cost: O(events) per frame.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

namespace Input {

// Reading (game side).
glm::vec3 MousePosition();
bool GetMouseButtonDown(int button); // went down this frame
bool GetMouseButton(int button);     // is down
bool GetMouseButtonUp(int button);   // went up this frame
int TouchCount();
Touch GetTouch(int index);
// Keys by lower-case ASCII letter or digit ('q'), or the named keys below.
enum Key : int { Escape = 27, Space = 32, Backquote = 96, F1 = 256, F2, F3 };
bool GetKey(int key);
bool GetKeyDown(int key);
int ScreenWidth();
int ScreenHeight();

// Feeding (backend side): queue events as they arrive, then BeginFrame applies them.
void SetScreenSize(int width, int height);
void QueueMouseMove(float x, float y);
void QueueMouseButton(int button, bool down, float x, float y);
void QueueTouch(int fingerId, TouchPhase phase, float x, float y); // Began, Moved, Ended or Canceled
void QueueKey(int key, bool down);
void BeginFrame(); // clears last frame's edges, advances touch phases, applies queued events
void Reset();

} // namespace Input
