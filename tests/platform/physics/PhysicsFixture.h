// Shared set-up for the physics tests: a scene with a physics world and builders for bodies.
#pragma once

#include "TestState.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

// Gives each physics test its own Scene with its PhysicsWorld. The members are built before the
// constructor body runs and destroyed after the destructor body, so both resets happen while the
// scene exists, and the members of derived fixtures are built after the first reset.
struct PhysicsFixture : ::testing::Test {
    PhysicsFixture() { ResetProcessState(); }
    ~PhysicsFixture() override { ResetProcessState(); }

    Scene scene;
    // Obtained from scene, so scene must stay declared above it.
    PhysicsWorld& world = PhysicsWorld::For(scene);

    // One frame of 0.02 s: exactly one fixed step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Tick(0.02f);
            scene.EndFrame();
        }
    }

    GameObject* Object(const char* name, const glm::vec3& position, int layer = 0,
                       Transform* parent = nullptr) {
        // The position is in world space even under a parent: an object placed at x = 2.5 below a
        // parent at x = 3 sits 0.5 short of it, not at 5.5.
        GameObject* go = scene.CreateObject(name, parent);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    BoxCollider* Box(const char* name, const glm::vec3& position, const glm::vec3& size, int layer = 0,
                     bool trigger = false) {
        auto* box = Object(name, position, layer)->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    SphereCollider* Ball(const char* name, const glm::vec3& position, float radius, int layer = 0) {
        auto* s = Object(name, position, layer)->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        return s;
    }
    Rigidbody* Body(Collider* c, bool kinematic = false, bool gravity = true) {
        // Goes on the collider's own object, so the body and its shape share one transform.
        auto* rb = c->gameObject()->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        rb->SetUseGravity(gravity);
        return rb;
    }
};
