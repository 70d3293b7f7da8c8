// Command-line options of the jellyline binary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool verbose = false; // debug log lines too
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> dt; // fixed frame time; headless default 1/60
    uint64_t seed = 1;
    std::optional<int64_t> clock; // UTC seconds the wall clock starts at; unset: the system clock
    std::optional<std::filesystem::path> saveDir;
    int width = 0, height = 0; // 0: the backend's default
    bool fullscreen = false;
    std::filesystem::path inputScript;
    bool bot = false;
    std::filesystem::path report;
    std::filesystem::path timeline; // CSV, one row per simulated second
    std::filesystem::path stats;    // CSV, one row per simulated minute (StatsLog)
    std::filesystem::path screenshot;
    double screenshotAt = 1.0;
    std::filesystem::path levelData; // empty: the bundled data/level.json
    std::string preset;              // ready-made progress (scene/Presets.h); empty: none
};

// Parses argv. On a bad option returns nullopt and sets `error` to one clear line.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage();
