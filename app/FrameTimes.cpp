/*
 * Sorts durations into logarithmic bins and finds a percentile by adding up the counts until its
 * rank is reached; apart from the extremes, single durations are not kept.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

void FrameTimes::Add(double ms) {
    if (!(ms >= 0)) ms = 0; // also NaN
    const double index = ms <= Lowest ? 0 : std::floor(std::log(ms / Lowest) / std::log(Growth)) + 1;
    // Capped while still a double, so even an infinite duration lands in the last bin.
    bins[static_cast<size_t>(std::min(index, double(Bins - 1)))]++;
    min = count == 0 ? ms : std::min(min, ms);
    max = count == 0 ? ms : std::max(max, ms);
    count++;
}

double FrameTimes::Percentile(double p) const {
    if (count == 0) return 0;
    // With 5 durations, p = 0.5 gives rank 3; p = 0 still gives rank 1.
    const auto rank = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(p * static_cast<double>(count))));
    int64_t seen = 0;
    int bin = 0;
    for (; bin < Bins - 1; ++bin)
        if ((seen += bins[static_cast<size_t>(bin)]) >= rank) break;
    // Bin b > 0 holds Lowest·Growth^(b-1) .. Lowest·Growth^b; its geometric middle is within 0.5% of both.
    const double middle = bin == 0 ? Lowest : Lowest * std::pow(Growth, bin - 0.5);
    // With one duration added, min equals max and the result is exact.
    return std::clamp(middle, min, max);
}
