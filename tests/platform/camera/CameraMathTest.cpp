/*
 * Checks the camera conversions between world, viewport and screen, and the rays, frustum planes
 * and matrices that must agree with them. A CameraView is plain data that the CameraMath functions
 * read, so each test builds one, sets its fields and calls them directly. Screen points are in
 * pixels from the bottom left, with the depth along the view as z. Most tests play one function
 * against another or against simple trigonometry; the last feeds in settings that would divide by
 * zero.
 */
#include "platform/camera/CameraMath.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A camera up and back from the origin, looking down at it, turned a little to the side.
CameraView TiltedCamera(glm::vec2 pixels) {
    CameraView c;
    c.position = {3, 8, -12};
    // The left-handed variant makes +Z the view direction, which the tests of an unturned camera
    // also rely on.
    c.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, 0, 0) - c.position), glm::vec3(0, 1, 0));
    c.fieldOfView = 40.f;
    c.pixelSize = pixels;
    return c;
}

TEST(CameraMath, ScreenWorldRoundTrips) {
    const glm::vec2 sizes[] = {{1080, 1920}, {1920, 1080}};
    const glm::vec3 screenPoints[] = {
        {540, 960, 10}, {0, 0, 0.5f}, {1080, 1920, 30}, {200, 1500, 7}, {-50, 40, 3}};
    // The same points serve both shapes. In landscape (1080, 1920) lies above the top edge, and x
    // = -50 is off screen in both, so the conversions must also be reversible outside the picture.
    for (const glm::vec2 size : sizes) {
        const CameraView camera = TiltedCamera(size);
        for (const glm::vec3 s : screenPoints) {
            const glm::vec3 world = CameraMath::ScreenToWorldPoint(camera, s);
            ExpectNear(CameraMath::WorldToScreenPoint(camera, world), s, 1e-2f, "screen → world → screen");
        }
        const glm::vec3 worldPoints[] = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 6}};
        for (const glm::vec3 w : worldPoints) {
            const glm::vec3 screen = CameraMath::WorldToScreenPoint(camera, w);
            ExpectNear(CameraMath::ScreenToWorldPoint(camera, screen), w, 1e-3f, "world → screen → world");
        }
    }
}

struct ProjectionCase {
    glm::vec3 world;
    glm::vec3 screen;
    const char* what;
};

TEST(CameraMath, ScreenPointsOfAnUnturnedCamera) {
    CameraView camera; // at the origin looking along +Z, 60° vertical
    camera.pixelSize = {1080, 1920};
    // Half the visible height at depth 10 is 10 * tan 30°, about 5.77. The width follows from the
    // pixel aspect: 5.77 * 1080 / 1920 is about 3.25.
    const float top = 10.f * std::tan(glm::radians(30.f));
    const float right = top * 1080.f / 1920.f;
    const ProjectionCase cases[] = {
        {{0, 0, 10}, {540, 960, 10}, "straight ahead is the centre, z the depth"},
        {{0, top, 10}, {540, 1920, 10}, "top edge"},
        {{right, 0, 10}, {1080, 960, 10}, "+X is the right of the screen"},
        {{-right, -top, 10}, {0, 0, 10}, "bottom left is the origin"},
        {{0, 0, -4}, {540, 960, -4}, "behind the camera has negative depth"},
    };
    for (const ProjectionCase& c : cases)
        ExpectNear(CameraMath::WorldToScreenPoint(camera, c.world), c.screen, 1e-2f, c.what);
}

TEST(CameraMath, MatricesAgreeWithTheConversions) {
    const CameraView camera = TiltedCamera({1080, 1920});
    const glm::mat4 viewProjection = CameraMath::ViewProjectionMatrix(camera);
    const glm::vec3 worldPoints[] = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 6}};
    for (const glm::vec3 w : worldPoints) {
        const glm::vec4 clip = viewProjection * glm::vec4(w, 1.f);
        const glm::vec3 viewport = CameraMath::WorldToViewportPoint(camera, w);
        // Clip coordinates divided by w run from -1 to 1 and the viewport from 0 to 1, hence the
        // half scale and the half offset.
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
        EXPECT_NEAR(clip.w, viewport.z, 1e-3f); // clip w is the depth
    }
    // The near and far planes land on the ends of the depth range.
    const glm::vec3 forward = camera.Forward();
    const glm::vec4 atNear =
        viewProjection * glm::vec4(camera.position + forward * camera.nearClipPlane, 1.f);
    const glm::vec4 atFar = viewProjection * glm::vec4(camera.position + forward * camera.farClipPlane, 1.f);
    // Depth runs from -1 at the near plane to 1 at the far plane, the OpenGL convention; a matrix
    // built for a 0 to 1 range would fail here.
    EXPECT_NEAR(atNear.z / atNear.w, -1.f, 1e-3f);
    EXPECT_NEAR(atFar.z / atFar.w, 1.f, 1e-3f);
}

TEST(CameraMath, PointerRayPassesThroughTheScreenPoint) {
    const CameraView camera = TiltedCamera({1920, 1080});
    const glm::vec2 pointer{300, 800};
    const Ray ray = CameraMath::ScreenPointToRay(camera, pointer);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    // The origin sits on the near plane, and every depth under the pointer lies on the ray.
    EXPECT_NEAR(glm::dot(ray.origin - camera.position, camera.Forward()), camera.nearClipPlane, 1e-5f);
    for (const float depth : {1.f, 10.f, 50.f}) {
        const glm::vec3 p = CameraMath::ScreenToWorldPoint(camera, {pointer, depth});
        const glm::vec3 toP = p - ray.origin;
        // With a unit direction, the length of the cross product is the point's distance from the
        // ray. The dot product below then makes sure the point lies ahead of the origin and not
        // behind it.
        EXPECT_NEAR(glm::length(glm::cross(toP, ray.direction)), 0.f, 1e-3f) << depth;
        EXPECT_GT(glm::dot(toP, ray.direction), 0.f);
    }
    const Ray centre = CameraMath::ViewportCenterRay(camera);
    ExpectNear(centre.direction, camera.Forward(), 1e-5f, "centre ray runs along the view");
}

TEST(CameraMath, FrustumPlanesFaceInwards) {
    const CameraView camera = TiltedCamera({1080, 1920});
    // A point 10 units along the view is inside the frustum, so its signed distance must be
    // positive for every plane. The box test relies on this facing to tell inside from outside.
    const glm::vec3 inside = camera.position + camera.Forward() * 10.f;
    for (const Plane& plane : CameraMath::FrustumPlanes(camera)) {
        EXPECT_NEAR(glm::length(plane.normal), 1.f, 1e-4f);
        EXPECT_GT(plane.GetDistanceToPoint(inside), 0.f);
    }
}

struct BoxCase {
    Bounds box;
    bool visible;
    const char* what;
};

TEST(CameraMath, BoxesAgainstTheFrustum) {
    CameraView camera; // at the origin looking along +Z
    camera.pixelSize = {1080, 1920};
    camera.farClipPlane = 100.f;
    const float halfWidthAt10 = 10.f * std::tan(glm::radians(30.f)) * 1080.f / 1920.f; // ≈ 3.25
    // A box counts as visible as soon as part of it reaches in, wherever its centre is. The one at
    // x = 3.75 has its centre half a unit outside the right edge and is still seen.
    const BoxCase cases[] = {
        {{{0, 0, 10}, {1, 1, 1}}, true, "in front"},
        {{{0, 0, -10}, {1, 1, 1}}, false, "behind"},
        {{{10, 0, 10}, {1, 1, 1}}, false, "beside, to the right"},
        {{{-10, 0, 10}, {1, 1, 1}}, false, "beside, to the left"},
        {{{0, 12, 10}, {1, 1, 1}}, false, "above"},
        {{{halfWidthAt10 + 0.5f, 0, 10}, {1, 1, 1}}, true, "straddling the right edge"},
        {{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, true, "around the camera, through the near plane"},
        {{{0, 0, 150}, {1, 1, 1}}, false, "beyond the far plane"},
        {{{0, 0, 100}, {1, 1, 1}}, true, "across the far plane"},
    };
    const auto planes = CameraMath::FrustumPlanes(camera);
    for (const BoxCase& c : cases) {
        // Planes computed once and the direct call must give the same answer, so code that tests
        // many boxes can reuse one set of planes.
        EXPECT_EQ(CameraMath::TestPlanesAABB(planes, c.box), c.visible) << c.what;
        EXPECT_EQ(CameraMath::IsVisible(camera, c.box), c.visible) << c.what;
    }
}

struct PlanePointCase {
    Plane plane;
    glm::vec3 expected;
    const char* what;
};

// GetPlanePoint handles planes behind the ray in its own way. Beyond 1 unit behind, the distance
// is mirrored: the plane at y = -3 is 5 behind the origin at y = 2, so the result is 2 + 5 = 7, a
// point not on the plane. Up to 1 behind, through the origin or parallel, the result is the zero
// vector. Callers can't tell that zero from a real hit at the world origin.
TEST(CameraMath, PlanePointCases) {
    // A ray from (0, 2, 0) straight up; the planes below lie behind it.
    const Ray ray{{0, 2, 0}, {0, 1, 0}};
    const PlanePointCase cases[] = {
        {Plane::FromNormalAndPoint({0, 1, 0}, {0, 7, 0}), {0, 7, 0}, "ahead: the hit point"},
        {Plane::FromNormalAndPoint({0, -1, 0}, {0, 7, 0}), {0, 7, 0}, "ahead, facing the other way"},
        {Plane::FromNormalAndPoint({0, 1, 0}, {0, -3, 0}), {0, 7, 0}, "5 behind: 5 ahead instead"},
        {Plane::FromNormalAndPoint({0, 1, 0}, {0, 1.5f, 0}), {0, 0, 0}, "0.5 behind: zero"},
        {Plane::FromNormalAndPoint({0, 1, 0}, {0, 1, 0}), {0, 0, 0}, "exactly 1 behind: zero"},
        {Plane::FromNormalAndPoint({1, 0, 0}, {5, 0, 0}), {0, 0, 0}, "parallel: zero"},
        {Plane::FromNormalAndPoint({0, 1, 0}, {0, 2, 0}), {0, 0, 0}, "through the origin of the ray: zero"},
    };
    for (const PlanePointCase& c : cases)
        ExpectNear(CameraMath::GetPlanePoint(ray, c.plane), c.expected, 1e-4f, c.what);
}

TEST(CameraMath, GroundPointUnderThePointer) {
    const CameraView camera = TiltedCamera({1080, 1920});
    const Plane ground = Plane::FromNormalAndPoint({0, 1, 0}, {0, 0, 0});
    // The camera looks at the origin, so the screen centre finds it on the ground.
    ExpectNear(CameraMath::GetPlanePoint(camera, {540, 960}, ground), {0, 0, 0}, 1e-3f);
    const glm::vec3 onGround{2, 0, 3};
    const glm::vec3 screen = CameraMath::WorldToScreenPoint(camera, onGround);
    // The vec2 drops the depth, and the plane has to supply it again: the ray through the pixel
    // meets the ground only at the starting point.
    ExpectNear(CameraMath::GetPlanePoint(camera, glm::vec2(screen), ground), onGround, 1e-3f);
}

// Nothing is promised about the values here, only that no infinity or NaN gets out. A zero field
// of view and an empty pixel size both lead to divisions by zero, and an all-zero quaternion can't
// be normalised.
TEST(CameraMath, BadSettingsStayFinite) {
    CameraView camera;
    camera.fieldOfView = 0.f;
    camera.nearClipPlane = -1.f;
    camera.farClipPlane = -5.f;
    camera.pixelSize = {0, 0};
    camera.rotation = glm::quat(0, 0, 0, 0);
    const glm::vec3 s = CameraMath::WorldToScreenPoint(camera, {1, 2, 3});
    // For a camera at the origin looking along +Z this point has depth 0, the divisor of the
    // perspective projection.
    const glm::vec3 inPlane = CameraMath::WorldToViewportPoint(camera, {1, 0, 0});
    const Ray r = CameraMath::ScreenPointToRay(camera, {10, 10});
    const glm::mat4 m = CameraMath::ViewProjectionMatrix(camera);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(s[i]));
        EXPECT_TRUE(std::isfinite(inPlane[i]));
        EXPECT_TRUE(std::isfinite(r.origin[i]) && std::isfinite(r.direction[i]));
    }
    // glm matrices are indexed by column first, then row.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(std::isfinite(m[c][i]));
}

} // namespace
