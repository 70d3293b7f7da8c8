/*
 * Checks what the physics world reports about its colliders: shapes in world space, which
 * colliders are left out, and the index each one holds. Tests place colliders with the fixture's
 * helpers, then Find collects the shapes afresh and picks the one that belongs to a given
 * collider.
 */
#include "PhysicsFixture.h"

#include <glm/gtc/constants.hpp>
#include <vector>

namespace {

struct ShapeFixture : PhysicsFixture {
    std::vector<ColliderShape> shapes;
    // The result points into shapes, which the next call fills again, so use it before calling
    // Find once more. Null means the collider reported no shape.
    const ColliderShape* Find(const Collider* c) {
        world.CollectShapes(shapes);
        for (const ColliderShape& s : shapes)
            if (s.collider == c) return &s;
        return nullptr;
    }
};

TEST_F(ShapeFixture, ShapesAreInWorldSpaceWithScaleAndCapsuleAxis) {
    GameObject* parent = Object("Parent", {1, 2, 3});
    parent->transform().SetLocalScale({2, 2, 2});
    parent->transform().SetEulerAngles({0, 90, 0});

    GameObject* a = Object("Box", {1, 2, 3}, 0, &parent->transform());
    auto* box = a->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 3});
    box->SetCenter({0, 0, 1}); // local +z, which the parent turns to world +x
    GameObject* b = Object("Capsule", {0, 0, 0}, 0, &parent->transform());
    auto* capsule = b->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2.f);
    capsule->SetDirection(CapsuleCollider::Axis::X);

    const ColliderShape* s = Find(box);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, ColliderShape::Kind::Box);
    // The centre offset of 1 is doubled by the parent's scale and turned onto x: 1 + 2 = 3.
    EXPECT_NEAR(glm::distance(s->position, glm::vec3(3, 2, 3)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(s->halfExtents, glm::vec3(1, 2, 3)), 0.f, 1e-4f);
    // Half extents (1, 2, 3) become (3, 2, 1) along the world axes; added to the centre (3, 2, 3)
    // they give (6, 4, 4).
    EXPECT_NEAR(glm::distance(s->boundsMax, glm::vec3(6, 4, 4)), 0.f, 1e-4f); // turned: z extent on x
    EXPECT_EQ(world.ColliderByIndex(s->index), box);

    s = Find(capsule);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, ColliderShape::Kind::Capsule);
    EXPECT_NEAR(s->radius, 0.5f, 1e-5f);
    EXPECT_NEAR(s->halfHeight, 1.5f, 1e-5f);                 // (2 * 2) / 2 minus the scaled radius
    const glm::vec3 axis = s->rotation * glm::vec3(0, 1, 0); // local x, turned onto world -z
    // A capsule looks the same from both ends, so either sign of the axis will do.
    EXPECT_NEAR(std::abs(axis.z), 1.f, 1e-4f);
}

TEST_F(ShapeFixture, MovedCollidersReportTheirNewPoseTriggersAndDisabledOnesNone) {
    BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
    BoxCollider* trigger = Box("Zone", {0, 0, 0}, {1, 1, 1}, 0, true);
    EXPECT_NE(Find(box), nullptr);
    EXPECT_EQ(Find(trigger), nullptr);
    box->transform().SetPosition({0, 4, 0});
    // No scene step runs after the move; the new pose must show at once.
    EXPECT_FLOAT_EQ(Find(box)->position.y, 4.f);
    box->SetEnabled(false);
    EXPECT_EQ(Find(box), nullptr);
}

TEST_F(ShapeFixture, IndicesStayPutAndAreReusedAfterDestruction) {
    BoxCollider* a = Box("A", {0, 0, 0}, {1, 1, 1});
    BoxCollider* b = Box("B", {0, 0, 0}, {1, 1, 1});
    const int ia = a->Index(), ib = b->Index();
    EXPECT_NE(ia, ib);
    // Switching an object off and on keeps its index; only destruction frees it for the next
    // collider.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(a->Index(), ia);
    scene.DestroyImmediate(b->gameObject());
    EXPECT_EQ(world.ColliderByIndex(ib), nullptr);
    BoxCollider* c = Box("C", {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(c->Index(), ib);
    EXPECT_EQ(world.ColliderByIndex(ib), c);
    // Indices on either side of the valid range give null.
    EXPECT_EQ(world.ColliderByIndex(-1), nullptr);
    EXPECT_EQ(world.ColliderByIndex(world.ColliderIndexLimit()), nullptr);
}

} // namespace
