/*
 * Checks what ray casts, sphere casts and overlap tests report about a row of three boxes on the z
 * axis. The tests change the row by moving, deactivating, destroying or relayering a box and then
 * query again. No test here steps the simulation, so a query has to reflect such changes by
 * itself. Expected distances follow from the box centres and half sizes.
 */
#include "PhysicsFixture.h"

#include "platform/core/Layers.h"

#include <vector>

namespace {

constexpr int kNear = 8, kFar = 9;

// Along +z from the origin: a trigger, a box on layer 8, a box on layer 9.
struct QueryFixture : PhysicsFixture {
    // Centres at 3 and 6 with half size 0.5 put the front faces at z = 2.5 and 5.5. The trigger
    // shares a layer with the near box, so a mask cannot tell them apart.
    BoxCollider* trigger = Box("Trigger", {0, 0, 1}, {1, 1, 0.2f}, kNear, true);
    BoxCollider* nearBox = Box("Near", {0, 0, 3}, {1, 1, 1}, kNear);
    BoxCollider* farBox = Box("Far", {0, 0, 6}, {1, 1, 1}, kFar);
    const Ray ray{{0, 0, 0}, {0, 0, 2}}; // length need not be 1

    bool Cast(bool sphere, uint32_t mask, RaycastHit& hit, float maxDistance = 50.f) {
        return sphere ? Physics::SphereCast(ray, 0.2f, maxDistance, mask, hit)
                      : Physics::Raycast(ray, maxDistance, mask, hit);
    }
};

TEST_F(QueryFixture, RayAndSphereCastsPickTheNearestOnTheMaskAndSkipTriggers) {
    struct Case {
        uint32_t mask;
        float maxDistance;
        const char* expected; // null: no hit
        float distance;       // of the ray; the sphere's centre stops 0.2 earlier
    };
    // With the near mask and a reach of 2, the trigger at z = 0.9 is the one shape within range,
    // so the miss shows that triggers are skipped.
    const Case cases[] = {
        {Layers::Everything, 50, "Near", 2.5f},
        {Layers::MaskOf(kFar), 50, "Far", 5.5f},
        {Layers::MaskOf(kNear), 2, nullptr, 0},
        {Layers::MaskOf(0), 50, nullptr, 0},
    };
    for (bool sphere : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (sphere ? "sphere " : "ray ") << c.mask);
            RaycastHit hit;
            const bool found = Cast(sphere, c.mask, hit, c.maxDistance);
            ASSERT_EQ(found, c.expected != nullptr);
            if (!found) continue;
            EXPECT_EQ(hit.collider->gameObject()->Name(), c.expected);
            EXPECT_NEAR(hit.distance, c.distance - (sphere ? 0.2f : 0.f), 1e-3f);
            // The contact point stays on the face at 2.5 for both casts, though the sphere's
            // centre travels 2.3.
            EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
            EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
            EXPECT_EQ(hit.transform, &hit.collider->transform());
            EXPECT_EQ(hit.rigidbody, nullptr);
        }
}

TEST_F(QueryFixture, ASphereCastIgnoresWhatItStartsIn) {
    RaycastHit hit;
    // Starts at the centre of the near box, so the far face is hit after 5.5 - 3 - 0.2 = 2.3.
    ASSERT_TRUE(Physics::SphereCast({{0, 0, 3}, {0, 0, 1}}, 0.2f, 50, Layers::Everything, hit));
    EXPECT_EQ(hit.collider, farBox);
    EXPECT_NEAR(hit.distance, 2.3f, 1e-3f);
}

TEST_F(QueryFixture, RaycastAllListsEachColliderNearestFirst) {
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::RaycastAll(ray, 50, Layers::Everything, hits), 2);
    EXPECT_EQ(hits[0].collider, nearBox);
    EXPECT_EQ(hits[1].collider, farBox);
}

TEST_F(QueryFixture, HitOnAChildColliderNamesItsRigidbody) {
    GameObject* body = Object("Body", {3, 0, 3});
    Rigidbody* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    body->AddComponent<SphereCollider>()->SetRadius(0.3f);
    GameObject* arm = Object("Arm", {3, 0, 1.5f}, 0, &body->transform());
    auto* armBox = arm->AddComponent<BoxCollider>();
    armBox->SetSize({0.4f, 0.4f, 0.4f});
    RaycastHit hit;
    // The cast gives both pairs the same type, which the braced list needs. The downward rays meet
    // the arm at z = 1.5 and the body's own sphere at z = 3.
    for (const auto& [z, expected] :
         {std::pair{1.5f, static_cast<Collider*>(armBox)}, std::pair{3.f, body->GetComponent<Collider>()}}) {
        ASSERT_TRUE(Physics::Raycast({{3, 5, z}, {0, -1, 0}}, 10, Layers::Everything, hit));
        EXPECT_EQ(hit.collider, expected);
        EXPECT_EQ(hit.rigidbody, rb);
        // The hit names the body's transform even when the arm was struck.
        EXPECT_EQ(hit.transform, &body->transform());
    }
}

TEST_F(QueryFixture, DeactivatedCollidersLeaveQueriesAndComeBackWhereTheyAreNow) {
    RaycastHit hit;
    nearBox->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, 50, Layers::Everything, hit));
    EXPECT_EQ(hit.collider, farBox);

    nearBox->transform().SetPosition({0, 0, 4}); // moved while away
    nearBox->gameObject()->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(ray, 50, Layers::Everything, hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    scene.Destroy(nearBox->gameObject());
    // Destroy is deferred, so the frame has to end before the query.
    scene.EndFrame();
    ASSERT_TRUE(Physics::Raycast(ray, 50, Layers::Everything, hit));
    EXPECT_EQ(hit.collider, farBox);
}

TEST_F(QueryFixture, LayerChangesApplyToTheNextQuery) {
    // Both boxes now match the far mask, and the nearer one must win.
    nearBox->gameObject()->SetLayer(kFar);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 50, Layers::MaskOf(kFar), hit));
    EXPECT_EQ(hit.collider, nearBox);
}

TEST_F(QueryFixture, OverlapSphereFindsTouchingSolidsOnly) {
    std::vector<Collider*> found;
    // The sphere reaches z = 2.6, just past the near face at 2.5. The next one ends at 2.2 and
    // touches nothing solid.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.5f}, 1.1f, Layers::Everything, found), 1); // not the trigger
    EXPECT_EQ(found[0], nearBox);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.9f}, 0.3f, Layers::Everything, found), 0);
}

} // namespace
