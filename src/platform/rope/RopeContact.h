// RopeContact: one particle touching (or about to touch) one collider at the end of a step. Plain data.
#pragma once

struct RopeContact {
    float distance = 0;   // particle surface to collider surface; negative = penetrating
    int simplexIndex = 0; // ropes collide per particle: RopeSimulation::SimplexParticle maps it back
    int colliderIndex = 0;
};
