/*
 * Wraps a single global PCG32 generator. The floats, ranges and points are all built from its
 * Next(), so each call moves the shared sequence on and adding or removing a draw changes the
 * results that follow.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace {
// PCG32: small, fast, and identical on every platform (unlike std:: distributions).
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL, inc = 0xda3e39cb94b95bdbULL;
    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        // The top five bits of the old state choose the rotation. Masking with 31 turns the left
        // shift for rot 0 into 0, since shifting a 32-bit value by 32 is undefined.
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
};
Pcg32 g;
uint64_t gSeed = 0;
} // namespace

namespace Random {

void Seed(uint64_t seed) {
    gSeed = seed;
    g.state = 0;
    // The increment must be odd for the generator to reach its full period; seed 42 gives 85.
    g.inc = (seed << 1u) | 1u;
    g.Next();
    g.state += 0x853c49e6748fea9bULL ^ seed;
    g.Next();
}
uint64_t CurrentSeed() {
    return gSeed;
}
uint32_t NextU32() {
    return g.Next();
}
float Value() {
    // 24 bits fit a float exactly, and the largest draw, 16777215 / 16777215, gives exactly 1.
    return static_cast<float>(g.Next() >> 8) / static_cast<float>((1u << 24) - 1);
}
int Range(int lo, int hi) {
    // An empty range returns without a draw, so the sequence does not advance.
    if (hi <= lo) return lo;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    return lo + static_cast<int>(g.Next() % span);
}
float Range(float lo, float hi) {
    return lo + (hi - lo) * Value();
}
// Rejection sampling: points of the cube outside the sphere are thrown away, which keeps the
// density even but makes the number of draws vary.
glm::vec3 InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}
glm::vec3 OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Points very near the centre are redrawn, because dividing by a tiny length would be
        // inexact or divide by zero.
        if (l > 1e-4f) return p / l;
    }
}
glm::vec2 InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

} // namespace Random
