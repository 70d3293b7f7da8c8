// PhysicsMaterial: surface values of a collider.
//
//   box->SetMaterial({.friction = 0.2f, .bounciness = 0.5f});
//
// Two touching surfaces multiply their values (Bullet's rule). A Rigidbody made of several colliders
// uses the material of its first one. Cost: plain data.
#pragma once

struct PhysicsMaterial {
    float friction = 0.6f;  // 0 = ice
    float bounciness = 0.f; // 0 = no bounce, 1 = keeps its speed
};
