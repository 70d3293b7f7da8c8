/*
 * Evaluates a keyed curve by finding the first key at or after t.
 */
#include "platform/particles/ParticleCurve.h"

#include <cstddef>

float ParticleCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.f;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        if (t > b.time) continue;
        const float span = b.time - a.time;
        // Keys (0, 0.2) and (0.1, 1) at t 0.05 give 0.2 + 0.8 * 0.5 = 0.6.
        return span > 0.f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
    }
    return keys.back().value;
}
