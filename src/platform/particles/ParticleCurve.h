// ParticleCurve: a value over a particle's normalised age (0 at birth, 1 at death), linear between
// keys and held flat outside them. An empty curve reads 1 everywhere, so it leaves a multiplier alone.
//
//   ps.alphaOverLifetime = ParticleCurve::Linear(1, 0);                 // fade out
//   ps.sizeOverLifetime.keys = {{0, 0.2f}, {0.1f, 1}, {1, 0}};          // pop in, shrink away
//
// Keys must be sorted by time. Evaluate is a scan over the keys (a handful): no allocation.
#pragma once

#include <vector>

struct CurveKey {
    float time; // 0..1
    float value;
};

struct ParticleCurve {
    std::vector<CurveKey> keys;

    static ParticleCurve Constant(float value) { return {{{0.f, value}}}; }
    static ParticleCurve Linear(float from, float to) { return {{{0.f, from}, {1.f, to}}}; }

    float Evaluate(float t) const;
};
