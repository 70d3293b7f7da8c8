// Random: the engine's one seeded generator. Every random draw of the game goes through it, so a
// run with the same seed and input is reproducible frame by frame.
//
//   Random::Seed(42);
//   int i = Random::Range(0, 4);          // 0..3
//   float f = Random::Range(0.5f, 1.0f);  // inclusive
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Random {

void Seed(uint64_t seed);
uint64_t CurrentSeed();
uint32_t NextU32();
float Value();                                 // [0, 1]
int Range(int minInclusive, int maxExclusive); // returns min when the range is empty
float Range(float minInclusive, float maxInclusive);
glm::vec3 InsideUnitSphere();
glm::vec3 OnUnitSphere();
glm::vec2 InsideUnitCircle();

} // namespace Random
