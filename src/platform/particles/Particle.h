// Particle and ParticleRender: what the renderer reads from a ParticleSystem, and nothing else.
//
//   glm::mat4 toWorld = ps.ToWorld();                    // identity for world-space systems
//   for (const Particle& p : ps.Particles())
//       DrawBillboard(toWorld * glm::vec4(p.position, 1), p.size, p.rotation, p.color,
//                     ps.render.shape, ps.render.blend);
//
// Values are already evaluated for this frame (size and alpha over lifetime applied), so drawing is
// a straight copy. Particle order is not stable: a dying particle's slot takes the last live one.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

struct Particle {
    glm::vec3 position;  // in the system's simulation space (see ParticleSystem::ToWorld)
    glm::vec3 velocity;  // units per second, same space
    float size;          // billboard edge length in world units (not scaled by the transform)
    float rotation;      // degrees around the view axis, counter-clockwise on screen
    glm::vec4 color;     // straight (not premultiplied) RGBA, 0..1
    float age, lifetime; // seconds; age < lifetime for every particle in the list
};

enum class ParticleBlend {
    Alpha,    // src * a + dst * (1 - a)
    Additive, // src * a + dst
};

// The sprite drawn on each billboard, in a unit square; the renderer draws these procedurally.
enum class ParticleSprite {
    SoftCircle, // radial falloff to 0 at the edge (smoke, glow)
    Circle,     // hard-edged disc
    Square,     // the full quad
    Star,       // five-pointed star
};

struct ParticleRender {
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleSprite shape = ParticleSprite::SoftCircle;
};
