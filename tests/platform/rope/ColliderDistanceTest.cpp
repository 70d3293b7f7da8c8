/*
 * Feeds points with known answers to DistanceToCollider and compares the signed distance and the
 * normal. Distances are negative inside a collider, and the normal points outward on both sides of
 * the surface. The colliders are shared constants, two of them turned, so the cases also show that
 * a rotation is applied to the point and the normal.
 */
#include <gtest/gtest.h>

#include "platform/rope/ColliderDistance.h"

namespace {

struct DistanceCase {
    const char* name;
    friend void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; } // failures name the case
    RopeCollider collider;
    glm::vec3 point;
    float distance;
    glm::vec3 normal;
};

const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};
const glm::quat kQuarterAboutZ = glm::angleAxis(1.5707964f, glm::vec3(0.0f, 0.0f, 1.0f));
const RopeCollider kBox{RopeColliderKind::Box, {1.0f, 0.0f, 0.0f}, kNoTurn, {1.0f, 0.5f, 0.25f}};
const RopeCollider kTurnedBox{RopeColliderKind::Box, {0.0f, 0.0f, 0.0f}, kQuarterAboutZ, {1.0f, 0.5f, 0.25f}};
const RopeCollider kSphere{RopeColliderKind::Sphere, {0.0f, 1.0f, 0.0f}, kNoTurn, {}, 0.5f};
// The quarter turn lays the axis along x. The final 1.0 is half the axis without the caps, so the
// tip is at 1.0 + 0.2 = 1.2 and the point at x = -1.5 is 0.3 away.
const RopeCollider kLyingCapsule{
    RopeColliderKind::Capsule, {0.0f, 0.0f, 0.0f}, kQuarterAboutZ, {}, 0.2f, 1.0f};

class DistanceTo : public testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceTo, IsSignedWithTheOutwardNormal) {
    const DistanceCase& c = GetParam();
    const ColliderDistance d = DistanceToCollider(c.collider, c.point);
    EXPECT_NEAR(d.distance, c.distance, 1e-5f);
    EXPECT_NEAR(d.normal.x, c.normal.x, 1e-5f);
    EXPECT_NEAR(d.normal.y, c.normal.y, 1e-5f);
    EXPECT_NEAR(d.normal.z, c.normal.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DistanceTo,
    testing::Values(
        DistanceCase{"AboveBoxFace", kBox, {1.5f, 0.8f, 0.0f}, 0.3f, {0, 1, 0}},
        DistanceCase{"InsideBoxNearestFace", kBox, {1.0f, 0.0f, -0.2f}, -0.05f, {0, 0, -1}},
        DistanceCase{"OffBoxEdge", kBox, {2.3f, 0.9f, 0.0f}, 0.5f, {0.6f, 0.8f, 0}},
        DistanceCase{"TurnedBoxLongSideIsVertical", kTurnedBox, {0.0f, 1.2f, 0.0f}, 0.2f, {0, 1, 0}},
        DistanceCase{"TurnedBoxShortSideIsHorizontal", kTurnedBox, {0.7f, 0.0f, 0.0f}, 0.2f, {1, 0, 0}},
        DistanceCase{"OutsideSphere", kSphere, {0.0f, 1.0f, 1.0f}, 0.5f, {0, 0, 1}},
        DistanceCase{"InsideSphere", kSphere, {0.3f, 1.0f, 0.0f}, -0.2f, {1, 0, 0}},
        DistanceCase{"CapsuleSide", kLyingCapsule, {0.5f, 0.5f, 0.0f}, 0.3f, {0, 1, 0}},
        DistanceCase{"CapsuleCap", kLyingCapsule, {-1.5f, 0.0f, 0.0f}, 0.3f, {-1, 0, 0}}),
    [](const auto& info) { return info.param.name; });

} // namespace
