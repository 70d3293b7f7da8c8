// The end-of-run report: one JSON object whose fields later features extend but never rename.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

struct RunStats {
    int64_t frames = 0;
    double seconds = 0;          // simulated
    double wallSeconds = 0;      // real time the run took
    std::vector<double> frameMs; // CPU time of each frame
};

nlohmann::json BuildReport(const RunStats& stats);
