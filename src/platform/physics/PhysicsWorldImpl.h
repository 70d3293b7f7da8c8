// PhysicsWorld::Impl: the Bullet objects behind a PhysicsWorld, and the tags on Bullet objects.
// Internal to the physics folder.
#pragma once

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

// Bits in btCollisionObject::getUserIndex(). The user pointer is the Collider (kCollider) or the
// Rigidbody (kBody).
enum PhysicsObjectFlags : int {
    kCollider = 1,
    kBody = 2,
    kTrigger = 4,
    kHasBody = 8, // a body, or a trigger moving with one
    kEmpty = 16,  // a body without solid colliders: touches nothing
};

// Layer matrix plus the pairs that never interact: static with static (kinematic counts as static),
// a trigger with anything when neither side moves with a Rigidbody, and parts of one Rigidbody.
struct PhysicsPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    PhysicsPairFilter filter;
    btEmptyShape emptyShape;
    btManifoldArray manifolds; // reused by the trigger pass

    Impl();
};

inline int GroupOfLayer(int layer) {
    return static_cast<int>(1u << (layer & 31));
}
