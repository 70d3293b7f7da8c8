// FrameTimes: frame durations summarised in constant memory, however long the run — a histogram of
// logarithmic bins 1% wide from 1 µs to 100 s, plus the exact extremes.
//
//   FrameTimes t;  t.Add(16.4);  t.Add(17.1);
//   double p99 = t.Percentile(0.99);   // ms, within 1% of the exact nearest-rank value
//
// Cost: Add is a log and an increment; Percentile walks the bins (about 1900). 15 KB per instance.
#pragma once

#include <array>
#include <cstdint>

class FrameTimes {
public:
    void Add(double ms);
    // The nearest-rank percentile (p in 0..1), 0 when nothing was added.
    double Percentile(double p) const;
    int64_t Count() const { return count; }
    double Max() const { return max; } // 0 when nothing was added

private:
    static constexpr double Lowest = 1e-3, Growth = 1.01; // ms; each bin 1% wider than the last
    static constexpr int Bins = 1852;                     // Lowest * Growth^Bins > 100 s
    std::array<int64_t, Bins> bins{};
    int64_t count = 0;
    double min = 0, max = 0;
};
