// RopeElement: one segment of a rope, between two simulation particles. Plain data.
//
// Two consecutive elements of a rope are joined where the first one's particleB is the next one's
// particleA; a tear makes them differ.
#pragma once

struct RopeElement {
    int particleA = -1; // simulation index
    int particleB = -1; // simulation index
    float restLength = 0;
};
