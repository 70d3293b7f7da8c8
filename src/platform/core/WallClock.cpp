#include "platform/core/WallClock.h"

#include <chrono>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace {

bool started = false;
double pinned = 0; // a started clock's seconds
double jumped = 0; // the system clock's scripted offset

double SystemSeconds() {
#ifdef __EMSCRIPTEN__
    return emscripten_date_now() / 1000.0; // the page's Date.now, which tests may move
#else
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
#endif
}

} // namespace

namespace WallClock {

int64_t Now() {
    return static_cast<int64_t>(std::floor(started ? pinned : SystemSeconds() + jumped));
}

void StartAt(int64_t utcSeconds) {
    started = true;
    pinned = static_cast<double>(utcSeconds);
}

bool IsStarted() {
    return started;
}

void Advance(double seconds) {
    if (started && seconds > 0) pinned += seconds;
}

void Jump(double seconds) {
    if (started)
        pinned += seconds;
    else
        jumped += seconds;
}

void Reset() {
    started = false;
    pinned = jumped = 0;
}

} // namespace WallClock
