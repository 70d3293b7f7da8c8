/*
 * Projects points between world, viewport and screen space for a perspective camera, and derives
 * its matrices, rays and frustum planes. No state is kept: the raw CameraView settings pass
 * through the small helpers at the top on each call, so matrices and point conversions agree on
 * the same corrected lens and rotation. Screen conversions go through viewport space, and culling
 * tests boxes against planes taken from the combined matrix.
 */
#include "platform/camera/CameraMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr float MinFov = 0.01f, MaxFov = 179.f;
constexpr float MinNear = 1e-4f;
// Points in the camera's own plane have no projection; dividing by this keeps them far off screen.
constexpr float MinDepth = 1e-6f;

float FovRadians(const CameraView& c) {
    // std::clamp would let NaN through, so non-finite angles become 60 first. The upper bound
    // keeps the half angle at 89.5 degrees, short of the tangent's pole at 90.
    const float fov = std::isfinite(c.fieldOfView) ? std::clamp(c.fieldOfView, MinFov, MaxFov) : 60.f;
    return glm::radians(fov);
}
float TanHalfFov(const CameraView& c) {
    return std::tan(FovRadians(c) * 0.5f);
}
float Near(const CameraView& c) {
    return c.nearClipPlane > MinNear ? c.nearClipPlane : MinNear;
}
float Far(const CameraView& c) {
    const float n = Near(c);
    // Keeps far beyond near, since the projection divides by their difference. With near 0.3 and
    // far 0.1 the result is 0.3003 + 0.001 = 0.3013.
    return c.farClipPlane > n * 1.001f ? c.farClipPlane : n * 1.001f + 1e-3f;
}

glm::quat Orientation(const CameraView& c) {
    const float len2 = glm::dot(c.rotation, c.rotation);
    // The negated comparison also sends a NaN length to the identity; a zero quaternion has no
    // direction to normalise.
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) return {1.f, 0.f, 0.f, 0.f};
    return c.rotation * (1.f / std::sqrt(len2));
}

// Camera-local point (x right, y up, z forward) of a viewport point at depth z.
glm::vec3 LocalOfViewport(const CameraView& c, const glm::vec3& v) {
    // The visible half size grows linearly with depth: with a 90 degree field of view and aspect
    // 1, the corner (1, 1) at depth 10 becomes (10, 10, 10).
    const float tanHalf = TanHalfFov(c);
    const float x = (v.x * 2.f - 1.f) * tanHalf * c.Aspect();
    const float y = (v.y * 2.f - 1.f) * tanHalf;
    return {x * v.z, y * v.z, v.z};
}

float SafeInverse(float size) {
    return size > 0.f ? 1.f / size : 0.f;
}

} // namespace

float CameraView::Aspect() const {
    if (aspect > 0.f && std::isfinite(aspect)) return aspect;
    if (pixelSize.x > 0.f && pixelSize.y > 0.f) return pixelSize.x / pixelSize.y;
    return 1.f;
}

glm::vec3 CameraView::Forward() const {
    return Orientation(*this) * glm::vec3(0.f, 0.f, 1.f);
}

namespace CameraMath {

glm::mat4 ViewMatrix(const CameraView& camera) {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.f), camera.position) * glm::mat4_cast(Orientation(camera));
    // The inverse yields camera-local coordinates first; the flip must stay on the left to act on
    // those, turning local z 5 into eye z -5.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const CameraView& camera) {
    return glm::perspective(FovRadians(camera), camera.Aspect(), Near(camera), Far(camera));
}

glm::mat4 ViewProjectionMatrix(const CameraView& camera) {
    return ProjectionMatrix(camera) * ViewMatrix(camera);
}

glm::vec3 WorldToViewportPoint(const CameraView& camera, const glm::vec3& world) {
    const glm::vec3 local = glm::inverse(Orientation(camera)) * (world - camera.position);
    const float depth = local.z;
    // copysign keeps a near-zero depth on its own side of the camera, and the returned z is still
    // the unadjusted depth. With a 90 degree field of view and aspect 1, local (5, 0, 10) gives
    // ndcX 0.5 and viewport x 0.75.
    const float w = std::fabs(depth) > MinDepth ? depth : std::copysign(MinDepth, depth);
    const float tanHalf = TanHalfFov(camera);
    const float ndcX = local.x / (w * tanHalf * camera.Aspect());
    const float ndcY = local.y / (w * tanHalf);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, depth};
}

glm::vec3 ViewportToWorldPoint(const CameraView& camera, const glm::vec3& viewport) {
    return camera.position + Orientation(camera) * LocalOfViewport(camera, viewport);
}

glm::vec3 ScreenToViewportPoint(const CameraView& camera, const glm::vec3& screen) {
    return {screen.x * SafeInverse(camera.pixelSize.x), screen.y * SafeInverse(camera.pixelSize.y), screen.z};
}

glm::vec3 ViewportToScreenPoint(const CameraView& camera, const glm::vec3& viewport) {
    return {viewport.x * camera.pixelSize.x, viewport.y * camera.pixelSize.y, viewport.z};
}

glm::vec3 WorldToScreenPoint(const CameraView& camera, const glm::vec3& world) {
    return ViewportToScreenPoint(camera, WorldToViewportPoint(camera, world));
}

glm::vec3 ScreenToWorldPoint(const CameraView& camera, const glm::vec3& screen) {
    return ViewportToWorldPoint(camera, ScreenToViewportPoint(camera, screen));
}

Ray ViewportPointToRay(const CameraView& camera, const glm::vec2& viewport) {
    const glm::vec3 local = LocalOfViewport(camera, {viewport, Near(camera)});
    const glm::quat rotation = Orientation(camera);
    return {camera.position + rotation * local, rotation * glm::normalize(local)};
}

Ray ScreenPointToRay(const CameraView& camera, const glm::vec2& screen) {
    return ViewportPointToRay(camera, glm::vec2(ScreenToViewportPoint(camera, {screen, 0.f})));
}

Ray ViewportCenterRay(const CameraView& camera) {
    return ViewportPointToRay(camera, {0.5f, 0.5f});
}

std::array<Plane, 6> FrustumPlanes(const CameraView& camera) {
    // Each plane is the fourth row of the view-projection matrix plus or minus one of the others.
    const glm::mat4 m = ViewProjectionMatrix(camera);
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 w = row(3);
    const std::array<glm::vec4, 6> raw{w + row(0), w - row(0), w + row(1),
                                       w - row(1), w + row(2), w - row(2)};
    std::array<Plane, 6> planes;
    for (size_t i = 0; i < raw.size(); ++i) {
        // Dividing by the normal's length puts plane distances in world units, which
        // TestPlanesAABB needs to compare them with a box's reach.
        const float length = glm::length(glm::vec3(raw[i]));
        planes[i] = {glm::vec3(raw[i]) / length, raw[i].w / length};
    }
    return planes;
}

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // The box corner furthest along the normal decides whether any of the box is inside.
        const float reach = glm::dot(glm::abs(bounds.extents), glm::abs(plane.normal));
        // A centre 2 units outside with reach 1.5 gives -0.5 and rejects the box; one that just
        // touches gives 0 and passes.
        if (plane.GetDistanceToPoint(bounds.center) + reach < 0.f) return false;
    }
    return true;
}

bool IsVisible(const CameraView& camera, const Bounds& bounds) {
    return TestPlanesAABB(FrustumPlanes(camera), bounds);
}

glm::vec3 GetPlanePoint(const Ray& ray, const Plane& plane) {
    float enter = 0.f;
    if (plane.Raycast(ray, enter)) return ray.GetPoint(enter);
    // Relies on Raycast leaving a signed distance in enter when it reports no hit: -4 gives the
    // point 4 ahead, -0.5 falls through to the zero vector.
    if (enter < -1.f) return ray.GetPoint(-enter);
    return glm::vec3(0.f);
}

glm::vec3 GetPlanePoint(const CameraView& camera, const glm::vec2& screen, const Plane& plane) {
    return GetPlanePoint(ScreenPointToRay(camera, screen), plane);
}

} // namespace CameraMath
