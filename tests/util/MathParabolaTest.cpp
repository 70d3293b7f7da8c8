#include "util/MathParabola.h"

#include <gtest/gtest.h>

namespace {

struct ParabolaCase {
    float t;
    glm::vec3 expected;
};

TEST(MathParabola, PointsAlongTheArc) {
    const glm::vec3 start{0, 1, 0}, end{4, 3, -2};
    const float height = 2.f;
    const ParabolaCase cases[] = {
        {0.f, start},
        {1.f, end},
        {0.5f, {2, 2 + height, -1}},      // apex: height above the chord's middle
        {0.25f, {1, 1.5f + 1.5f, -0.5f}}, // 4·2·0.25·0.75 = 1.5
        {1.5f, {4, 3 - 6, -2}},           // past the end: chord held at the end, arc term keeps going down
        {-0.5f, {0, 1 - 6, 0}},
    };
    for (const ParabolaCase& c : cases) {
        const glm::vec3 p = MathParabola::Parabola(start, end, height, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << "t = " << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << "t = " << c.t;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << "t = " << c.t;
    }
}

} // namespace
