/*
 * Steps CameraFollow by hand, one call per frame, and compares the returned position with values
 * worked out on paper. Step moves a fraction of the way to the target plus its offset and, when a
 * distance is set, also pushes the camera back along its view.
 */
#include "platform/camera/CameraFollow.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraFollow, StepCoversTheSmoothedFraction) {
    CameraFollow follow;
    follow.positionOffset = {0, 2, -5};
    follow.smoothness = 0.25f;
    const glm::vec3 target{4, 0, 8};
    // Goal (4, 2, 3): a quarter of the way from the origin.
    ExpectNear(follow.Step({0, 0, 0}, {0, 0, 1}, target), {1, 0.5f, 0.75f}, 1e-5f);

    follow.freezeX = follow.freezeY = true;
    ExpectNear(follow.Step({0, 0, 0}, {0, 0, 1}, target), {0, 0, 0.75f}, 1e-5f);

    follow.smoothness = 7.f; // clamped to 1: straight onto the follow point
    ExpectNear(follow.Step({9, 9, 0}, {0, 0, 1}, target), {9, 9, 3}, 1e-5f);
}

TEST(CameraFollow, DollySettlesWhereThePullBalancesThePush) {
    CameraFollow follow;
    follow.smoothness = 0.1f;
    follow.distanceSmoothness = 0.2f;
    follow.distance = 2.f;
    const glm::vec3 forward{0, 0, 1}, target{1, 2, 3};
    glm::vec3 p{0, 0, 0};
    for (int frame = 0; frame < 2000; ++frame)
        p = follow.Step(p, forward, target);
    EXPECT_NEAR(follow.currentDistance, 2.f, 1e-4f);
    // At rest the pull of 0.1 times the gap equals the push of 2 per step, so the gap is 20 and
    // not the set distance of 2. Here the camera ends at (1, 2, -17).
    ExpectNear(p, target - forward * (2.f / 0.1f), 1e-3f);

    follow.ResetDistance();
    EXPECT_EQ(follow.distance, 0.f);
    EXPECT_EQ(follow.currentDistance, 0.f);
}

// The limit applies to the squared distance, so the real reach is about 0.316 units.
TEST(CameraFollow, OnTargetWithinSquaredDistanceOfATenth) {
    CameraFollow follow;
    follow.positionOffset = {0, 1, 0};
    const glm::vec3 target{0, 0, 0};
    EXPECT_TRUE(follow.IsOnTarget({0.3f, 1, 0}, target));   // 0.09
    EXPECT_FALSE(follow.IsOnTarget({0.33f, 1, 0}, target)); // 0.1089
    EXPECT_FALSE(follow.IsOnTarget({0, 0, 0}, target));     // the offset counts
}

} // namespace
