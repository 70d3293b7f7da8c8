/*
 * Buffers raw input events and turns them into one steady state per frame. The Queue functions
 * only append to a queue; BeginFrame ends the previous frame's edges, then applies queued events
 * in arrival order to a single shared state that the getters read. It stops at the first event
 * that would give a button or finger a second edge in the same frame, and leaves that event and
 * those behind it for the next call. Screen size bypasses the queue and changes at once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <deque>
#include <set>
#include <vector>

namespace {

struct Event {
    enum Kind { MouseMove, MouseButton, TouchEv, KeyEv } kind;
    // Keys leave pos at zero, and phase carries meaning for touches only.
    int code; // button, finger or key
    bool down;
    TouchPhase phase;
    glm::vec2 pos;
};

struct State {
    int width = 1080, height = 1920;
    glm::vec2 mouse{0};
    // The edge arrays hold for one frame, while buttons keeps the held state between frames.
    bool buttons[3]{}, downEdge[3]{}, upEdge[3]{};
    std::vector<Touch> touches;
    std::set<int> keys, keyDown;
    std::deque<Event> queue;
};
State& S() {
    static State s;
    return s;
}

// The pointer points into the touches vector, so adding or erasing a touch invalidates it.
Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

} // namespace

namespace Input {

glm::vec3 MousePosition() {
    return {S().mouse, 0};
}
bool GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && S().downEdge[b];
}
bool GetMouseButton(int b) {
    return b >= 0 && b < 3 && S().buttons[b];
}
bool GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && S().upEdge[b];
}
int TouchCount() {
    return static_cast<int>(S().touches.size());
}
Touch GetTouch(int i) {
    // A bad index yields a default Touch, which reads as finger 0 in phase Began, so check against
    // TouchCount first.
    if (i < 0 || i >= TouchCount()) return {};
    return S().touches[static_cast<size_t>(i)];
}
bool GetKey(int k) {
    return S().keys.count(k) > 0;
}
bool GetKeyDown(int k) {
    return S().keyDown.count(k) > 0;
}
int ScreenWidth() {
    return S().width;
}
int ScreenHeight() {
    return S().height;
}

void SetScreenSize(int w, int h) {
    // At least 1 pixel each way, so dividing by the size cannot divide by zero.
    S().width = std::max(1, w);
    S().height = std::max(1, h);
}
void QueueMouseMove(float x, float y) {
    S().queue.push_back({Event::MouseMove, 0, false, {}, {x, y}});
}
void QueueMouseButton(int b, bool down, float x, float y) {
    S().queue.push_back({Event::MouseButton, b, down, {}, {x, y}});
}
void QueueTouch(int id, TouchPhase phase, float x, float y) {
    S().queue.push_back({Event::TouchEv, id, false, phase, {x, y}});
}
void QueueKey(int key, bool down) {
    S().queue.push_back({Event::KeyEv, key, down, {}, {}});
}

} // namespace Input

namespace {

// What this frame's events already changed: a second edge of the same button or finger waits for the
// next frame.
struct FrameEdges {
    bool button[3]{};
    std::set<int> fingers;
};

// Each helper applies one event; false leaves it (and those after it) queued for the next frame.
bool ApplyMouseMove(State& s, const Event& e) {
    s.mouse = e.pos;
    return true;
}

bool ApplyMouseButton(State& s, const Event& e, FrameEdges& edges) {
    // An unknown button counts as applied and is dropped; returning false would leave it at the
    // front and block the queue for good.
    if (e.code < 0 || e.code > 2) return true;
    if (s.buttons[e.code] == e.down) return true; // repeated edge: nothing changes
    // With a press and a release queued together, the press applies now and the release waits, so
    // the game sees the button held for one frame.
    if (edges.button[e.code]) return false;
    edges.button[e.code] = true;
    // Set only once the event is accepted, so a click held back does not move the pointer early.
    s.mouse = e.pos;
    s.buttons[e.code] = e.down;
    (e.down ? s.downEdge : s.upEdge)[e.code] = true;
    return true;
}

bool ApplyTouch(State& s, const Event& e, FrameEdges& edges) {
    Touch* t = FindTouch(e.code);
    const bool edge =
        e.phase == TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    // Moves are not edges, so they still apply after a Began or Ended in the same frame.
    if (edge && edges.fingers.count(e.code)) return false;
    if (e.phase == TouchPhase::Began) {
        if (t) return true;
        s.touches.push_back({e.code, e.pos, {0, 0}, TouchPhase::Began});
        edges.fingers.insert(e.code);
    } else if (t) {
        // Deltas add up over the frame: moves from x 10 to 14 to 20 give 4 + 6 = 10.
        t->deltaPosition += e.pos - t->position;
        t->position = e.pos;
        if (e.phase == TouchPhase::Moved) {
            // A finger that lands and moves in one frame still reports Began, or the game would
            // miss the landing.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        } else {
            // The ended touch stays listed for this frame so the game can read it; ClearEdges
            // removes it at the next one.
            t->phase = e.phase;
            edges.fingers.insert(e.code);
        }
    }
    return true;
}

bool ApplyKey(State& s, const Event& e) {
    if (e.down) {
        // Auto-repeat of a held key gives no new edge. Keys have no one-edge limit: a press and
        // release in one frame leave GetKeyDown true and GetKey false.
        if (!s.keys.count(e.code)) s.keyDown.insert(e.code);
        s.keys.insert(e.code);
    } else {
        s.keys.erase(e.code);
    }
    return true;
}

// Last frame's edges end; ended touches go, the rest hold still until an event moves them.
void ClearEdges(State& s) {
    for (int b = 0; b < 3; ++b)
        s.downEdge[b] = s.upEdge[b] = false;
    s.keyDown.clear();
    // Must run before the loop below, which would turn ended touches into Stationary ones that are
    // never removed.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

} // namespace

namespace Input {

void BeginFrame() {
    State& s = S();
    ClearEdges(s);
    FrameEdges edges;
    while (!s.queue.empty()) {
        const Event& e = s.queue.front();
        bool applied = true;
        switch (e.kind) {
        case Event::MouseMove:
            applied = ApplyMouseMove(s, e);
            break;
        case Event::MouseButton:
            applied = ApplyMouseButton(s, e, edges);
            break;
        case Event::TouchEv:
            applied = ApplyTouch(s, e, edges);
            break;
        case Event::KeyEv:
            applied = ApplyKey(s, e);
            break;
        }
        // Stopping here, not skipping ahead, keeps events of different devices in arrival order.
        if (!applied) return;
        s.queue.pop_front();
    }
}

void Reset() {
    // Also discards queued events and restores the default screen size.
    S() = State{};
}

} // namespace Input
