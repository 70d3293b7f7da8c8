// Settings blocks of a ParticleSystem: random ranges for start values, emission (rate and bursts)
// and the emitter shape. Plain data, filled by scene data; the system reads them every step.
//
//   ps.startSize = {0.1f, 0.3f};                                    // random per particle
//   ps.startColor = {glm::vec4(1, 0, 0, 1), glm::vec4(1, 1, 0, 1)}; // random between two colours
//   ps.emission.rateOverTime = 0;
//   ps.emission.bursts = {{.time = 0, .count = 30}};
//   ps.shape = {.type = EmitterShapeType::Cone, .radius = 0.2f, .angle = 30};
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

// A float drawn uniformly from [min, max]; one value makes it a constant.
struct FloatRange {
    float min = 0.f, max = 0.f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Draw() const; // one engine Random draw
};

// A colour on the straight line between a and b (one random fraction for all four channels).
struct ColorRange {
    glm::vec4 a{1.f}, b{1.f};
    ColorRange() = default;
    ColorRange(const glm::vec4& color) : a(color), b(color) {}
    ColorRange(const glm::vec4& first, const glm::vec4& second) : a(first), b(second) {}
    glm::vec4 Draw() const; // one engine Random draw
};

// `count` particles at `time` seconds into each cycle of the system, repeated `cycles` times
// `interval` seconds apart; cycles 0 repeats for the whole duration.
struct Burst {
    float time = 0.f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
};

struct ParticleEmission {
    float rateOverTime = 10.f; // particles per second while emitting
    std::vector<Burst> bursts;
};

// Where particles are born and which way they fly, in the emitter's local frame (+z forward).
enum class EmitterShapeType {
    Sphere,     // inside the sphere, flying outward
    Hemisphere, // the z >= 0 half of the sphere, flying outward
    Cone,       // on a disc in the xy plane, flying along +z spread out to `angle` at the rim
    Box,        // inside `boxSize` around the origin, flying along +z
    Point,      // at the origin, flying in any direction
};

struct EmitterShape {
    EmitterShapeType type = EmitterShapeType::Cone;
    float radius = 1.f; // sphere, hemisphere, cone base
    float angle = 25.f; // cone half-angle, degrees
    glm::vec3 boxSize{1.f};
};

struct ShapeSample {
    glm::vec3 position;  // local
    glm::vec3 direction; // local, unit length
};

// A random birth point and direction on the shape (engine Random draws).
ShapeSample SampleShape(const EmitterShape& shape);
