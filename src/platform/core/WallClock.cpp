#include "platform/core/WallClock.h"

#include <chrono>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace {

bool started = false;
int64_t base = 0;   // a started clock's start
double elapsed = 0; // and its seconds since: small, so that frame times add up exactly enough
double jumped = 0;  // the system clock's scripted offset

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
    // 1e-6: sixty frames of 1/60 s are a second, whatever the rounding of their sum.
    if (started) return base + static_cast<int64_t>(std::floor(elapsed + 1e-6));
    return static_cast<int64_t>(std::floor(SystemSeconds() + jumped));
}

void StartAt(int64_t utcSeconds) {
    started = true;
    base = utcSeconds;
    elapsed = 0;
}

bool IsStarted() {
    return started;
}

void Advance(double seconds) {
    if (started && seconds > 0) elapsed += seconds;
}

void Jump(double seconds) {
    if (started)
        elapsed += seconds;
    else
        jumped += seconds;
}

void Reset() {
    started = false;
    base = 0;
    elapsed = jumped = 0;
}

} // namespace WallClock
