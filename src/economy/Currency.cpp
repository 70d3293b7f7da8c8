/*
 * Each change stores the amount before raising events, so listeners reading Amount see the new
 * value.
 */
#include "economy/Currency.h"

#include <limits>

void Currency::Set(uint64_t amount) {
    Amount = amount;
    OnChanged.Raise(amount);
}

void Currency::Add(uint64_t amount) {
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    // Comparing with max - amount detects overflow without computing a sum that could wrap.
    Amount = Amount > max - amount ? max : Amount + amount;
    OnChanged.Raise(amount);
    OnAdded.Raise(amount);
}

void Currency::Reduce(uint64_t amount) {
    Amount = Amount < amount ? 0 : Amount - amount;
    OnChanged.Raise(amount);
}
