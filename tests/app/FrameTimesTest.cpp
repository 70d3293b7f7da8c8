/*
 * Feeds FrameTimes 200000 frames in each of four shapes and compares its percentiles with exact
 * ones taken from a sorted copy of the same values.
 */
#include "app/FrameTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

double Exact(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    // Nearest rank, counted from 1: 200000 values and p = 0.99 give the 198000th smallest. The max
    // keeps p = 0 on the first value; v must not be empty.
    const auto rank = static_cast<size_t>(std::max(1.0, std::ceil(p * static_cast<double>(v.size()))));
    return v[rank - 1];
}

TEST(FrameTimes, PercentilesStayWithinOnePercentOfTheExactOnes) {
    struct Shape {
        const char* name;
        std::function<double(std::mt19937&, int)> frame;
    };
    for (const Shape& shape : {
             Shape{"steady 60 fps", [](std::mt19937&, int) { return 16.667; }},
             Shape{"uniform 1..30 ms",
                   [](std::mt19937&r, int) { return std::uniform_real_distribution(1.0, 30.0)(r); }},
             Shape{"2% stalls of 250 ms", [](std::mt19937&, int i) { return i % 50 == 0 ? 250.0 : 8.0; }},
             Shape{"microsecond frames",
                   [](std::mt19937&r, int) { return std::exponential_distribution(200.0)(r); }},
         }) {
        SCOPED_TRACE(shape.name);
        std::mt19937 random(7);
        FrameTimes times;
        std::vector<double> all;
        for (int i = 0; i < 200000; ++i) {
            all.push_back(shape.frame(random, i));
            times.Add(all.back());
        }
        EXPECT_EQ(times.Count(), 200000);
        for (double p : {0.5, 0.99, 1.0}) {
            const double exact = Exact(all, p);
            // The fixed 1e-3 matters for the exponential shape: its mean is 1/200 = 0.005, and one
            // percent of that is only 0.00005.
            EXPECT_NEAR(times.Percentile(p), exact, exact * 0.01 + 1e-3) << "p" << p * 100;
        }
    }
    EXPECT_EQ(FrameTimes().Percentile(0.5), 0);
}

} // namespace
