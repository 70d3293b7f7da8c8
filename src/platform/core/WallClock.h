// WallClock: the time of day in UTC seconds, for what must outlast the process (how long the game
// was away). The system clock by default; `StartAt` pins it to a given time that then advances only
// by the game's own frames, so a headless run with a fixed frame time replays exactly.
//
//   WallClock::StartAt(1'800'000'000);   // --clock T
//   WallClock::Advance(dt);              // the frame loop, every frame (only a started clock moves)
//   WallClock::Jump(3600);               // scripted time away: both kinds of clock move on
//   int64_t now = WallClock::Now();
//
// Cost: one system clock read per Now (none once started).
#pragma once

#include <cstdint>

namespace WallClock {

int64_t Now(); // whole UTC seconds
void StartAt(int64_t utcSeconds);
bool IsStarted(); // pinned by StartAt
void Advance(double seconds);
void Jump(double seconds);
void Reset(); // back to the system clock, no jump

} // namespace WallClock
