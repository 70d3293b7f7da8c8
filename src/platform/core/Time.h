// Time: the frame clock every component reads. Written only by the scene's frame loop.
//
//   position += velocity * Time::DeltaTime();       // scaled; equals FixedDeltaTime() in FixedUpdate
//   elapsed += Time::UnscaledDeltaTime();           // ignores the time scale (window animations)
#pragma once

#include <cstdint>

namespace Time {

// The longest frame a real-time clock hands the scene: after a stall the game runs slower instead of
// stepping physics ever longer to catch up. A fixed frame time (headless, --dt) is never capped.
constexpr float kMaximumDeltaTime = 1.f / 3;

float DeltaTime();         // scaled frame time (the fixed step while fixed updates run)
float UnscaledDeltaTime(); // real frame time
float FixedDeltaTime();    // 0.02 s unless changed
float TimeScale();
void SetTimeScale(float scale);
void SetFixedDeltaTime(float dt);
double TimeSinceStart();         // scaled seconds since the scene started
double UnscaledTimeSinceStart(); // real seconds since the scene started
int64_t FrameCount();
bool InFixedStep();

// Frame pacing requested by the game; the backend honours it.
void SetTargetFrameRate(int fps);
int TargetFrameRate();
void SetVSyncCount(int count);
int VSyncCount();

// Frame loop internals.
void BeginFrame(float unscaledDt);
void BeginFixedStep();
void EndFixedStep();
void Reset();

} // namespace Time
