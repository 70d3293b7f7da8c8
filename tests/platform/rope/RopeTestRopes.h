// Small rope set-ups shared by the rope tests.
#pragma once

#include <glm/geometric.hpp>

#include "platform/rope/RopeActor.h"
#include "platform/rope/RopeSimulation.h"

inline constexpr float kStep = 0.02f;

inline glm::vec3 PositionOf(const RopeSimulation& sim, int particle) {
    return glm::vec3(sim.ParticlePositions()[size_t(particle)]);
}

inline bool Joined(const RopeActor& rope, size_t i) {
    return rope.Elements()[i].particleB == rope.Elements()[i + 1].particleA;
}

inline float ElementSum(const RopeActor& rope) {
    float sum = 0.0f;
    for (const RopeElement& e : rope.Elements())
        sum += e.restLength;
    return sum;
}

// A horizontal rope of `count` particles 0.1 apart starting at `start`.
inline std::vector<glm::vec3> Horizontal(int count, glm::vec3 start = glm::vec3(0.0f)) {
    return StraightRopePoints(start, start + glm::vec3(0.1f * float(count - 1), 0.0f, 0.0f), count);
}

// A rope hanging straight down from a pinned particle 0 at `top`.
inline std::vector<glm::vec3> Hanging(int count, glm::vec3 top = glm::vec3(0.0f)) {
    return StraightRopePoints(top, top - glm::vec3(0.0f, 0.1f * float(count - 1), 0.0f), count);
}

inline void StepFor(RopeSimulation& sim, int steps) {
    for (int i = 0; i < steps; ++i)
        sim.Step(kStep);
}
