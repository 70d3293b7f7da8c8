/*
 * Keeps one process-wide clock, which BeginFrame advances and the getters read. Real frame time is
 * stored as given and also multiplied by the time scale, so the two running totals drift apart
 * whenever the scale is not 1. BeginFixedStep and EndFixedStep bracket the fixed updates, where
 * DeltaTime answers with the fixed step.
 */
#include "platform/core/Time.h"

namespace {
struct Clock {
    float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, timeScale = 1;
    double time = 0, unscaledTime = 0;
    int64_t frames = 0;
    bool inFixed = false;
    int targetFps = -1, vsync = 1;
};
Clock& C() {
    static Clock c;
    return c;
}
} // namespace

namespace Time {

float DeltaTime() {
    return C().inFixed ? C().fixedDelta : C().delta;
}
float UnscaledDeltaTime() {
    return C().unscaledDelta;
}
float FixedDeltaTime() {
    return C().fixedDelta;
}
float TimeScale() {
    return C().timeScale;
}
void SetTimeScale(float s) {
    // A negative scale is stored as 0, which pauses scaled time.
    C().timeScale = s < 0 ? 0 : s;
}
void SetFixedDeltaTime(float dt) {
    // Zero or negative steps are ignored and the previous step stays.
    if (dt > 0) C().fixedDelta = dt;
}
double TimeSinceStart() {
    return C().time;
}
double UnscaledTimeSinceStart() {
    return C().unscaledTime;
}
int64_t FrameCount() {
    return C().frames;
}
bool InFixedStep() {
    return C().inFixed;
}
void SetTargetFrameRate(int fps) {
    C().targetFps = fps;
}
int TargetFrameRate() {
    return C().targetFps;
}
void SetVSyncCount(int count) {
    C().vsync = count;
}
int VSyncCount() {
    return C().vsync;
}

void BeginFrame(float unscaledDt) {
    Clock& c = C();
    c.unscaledDelta = unscaledDt;
    // At scale 0.5, a 0.02 s frame adds 0.01 s to time and 0.02 s to unscaledTime.
    c.delta = unscaledDt * c.timeScale;
    c.time += c.delta;
    c.unscaledTime += unscaledDt;
    c.frames++;
}
void BeginFixedStep() {
    C().inFixed = true;
}
void EndFixedStep() {
    C().inFixed = false;
}
void Reset() {
    C() = Clock{};
}

} // namespace Time
