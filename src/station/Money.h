// Money from 32-bit float arithmetic: truncated toward zero into an unsigned 64-bit amount.
//
//   uint64_t price = Money::Truncate(100.f + 50.f * t);
//
// Values below zero (and NaN) give 0 and values past the largest amount give the largest amount:
// a float-to-unsigned cast would be undefined there. Cost: a compare and a cast.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Money {

inline uint64_t Truncate(float value) {
    if (!(value > 0.f)) return 0; // also NaN
    if (value >= 18446744073709551616.f) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(value);
}

} // namespace Money
