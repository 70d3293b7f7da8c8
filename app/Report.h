// The end-of-run report: one JSON object whose fields later features extend but never rename.
#pragma once

#include "app/FrameTimes.h"
#include <cstdint>

#include <nlohmann/json.hpp>

struct RunStats {
    int64_t frames = 0;
    double seconds = 0;      // simulated
    double wallSeconds = 0;  // real time the run took
    FrameTimes frameMs;      // CPU time of the frames
    double startupMs = 0;    // from the program's start to the end of its first frame
    FrameTimes focusLossMs;  // the focus-loss callbacks (the save)
    int drawCalls = 0;       // the most in one frame (window only)
    int triangles = 0;       // in that frame
    int64_t botActions = -1; // taps and swipes the bot made; -1 without --bot
    int bodiesAwake = 0;     // dynamic physics bodies at the end, and those not asleep
    int bodiesTotal = 0;
};

nlohmann::json BuildReport(const RunStats& stats);

// The report's fields that measure time: two runs of the same seed and input differ only in these.
inline constexpr const char* TimingKeys[] = {"frame_ms", "sim_speed", "startup_ms", "focus_loss_ms"};
