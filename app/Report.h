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
    int64_t botActions = -1; // taps and swipes the bot made; -1 without --bot
};

nlohmann::json BuildReport(const RunStats& stats);
