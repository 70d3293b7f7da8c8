// StatsLog: how a long run wears, as CSV, one row per simulated minute (scripts/long-run reads it).
//
//   StatsLog stats;
//   if (!stats.Open("stats.csv", error)) ...;
//   every frame: stats.Sample(simTime, frameCpuMs, scene);
//
// Columns: time (s), frames, frame_ms (mean thread CPU time of the minute's frames), bodies_awake
// (mean of one count a simulated second), bodies_awake_max, bodies_total (dynamic bodies at the
// row), rss_mb (resident size at the row; 0 where the system does not say). Each row is one write.
// Cost: a pass over the physics bodies once a simulated second.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class Scene;

class StatsLog {
public:
    StatsLog() = default;
    ~StatsLog();
    StatsLog(const StatsLog&) = delete;
    StatsLog& operator=(const StatsLog&) = delete;

    bool Open(const std::filesystem::path& file, std::string& error); // creates or empties it
    void Sample(double simTime, double frameMs, const Scene& scene);

    static double ThreadCpuMs(); // this thread's CPU time so far
    static double ResidentMb();  // 0 where unknown

    static constexpr double RowSeconds = 60;

private:
    void Write(const std::string& text);

    int fd_ = -1;
    std::filesystem::path file_;
    long nextSecond_ = 1, nextRow_ = 1; // in seconds and in rows
    int64_t frames_ = 0;
    double frameMs_ = 0;
    int64_t awakeSum_ = 0, samples_ = 0;
    int awakeMax_ = 0;
};
