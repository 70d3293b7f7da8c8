// CameraMath: a perspective camera as plain data, its matrices, and the conversions between world,
// viewport (0..1) and screen (pixels) points, rays and the view frustum.
//
//   CameraView cam{.position = t.Position(), .rotation = t.Rotation(), .pixelSize = {1080, 1920}};
//   glm::vec3 s = CameraMath::WorldToScreenPoint(cam, p);  // pixels, origin bottom left, z = depth
//   Ray r = CameraMath::ScreenPointToRay(cam, pointer);
//   bool seen = CameraMath::IsVisible(cam, bounds);
//
// Axes are the Transform's: the camera looks along its local +Z, with +X to the right of the screen
// and +Y up. Depth is the distance in front of the camera along that axis. Out-of-range settings
// (fov outside (0, 180), near <= 0, far <= near, empty viewport) are clamped to usable values.
// Cost: each conversion is a quaternion rotation and a few flops; FrustumPlanes builds the
// view-projection matrix, so keep one plane set to test many boxes.
#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct CameraView {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    glm::vec2 pixelSize{1080.f, 1920.f};
    float aspect = 0.f; // width / height; 0 takes it from pixelSize

    float Aspect() const;
    glm::vec3 Forward() const;
};

namespace CameraMath {

// World to the GL eye space (which looks down -Z, so this matrix mirrors z: front faces flip winding).
glm::mat4 ViewMatrix(const CameraView& camera);
// GL clip space, depth -1..1 in normalised device coordinates.
glm::mat4 ProjectionMatrix(const CameraView& camera);
glm::mat4 ViewProjectionMatrix(const CameraView& camera);

// Viewport points run 0..1 from the bottom left corner; screen points are pixels from the bottom left.
// In both, z is the depth in front of the camera (negative behind it, where x and y come out mirrored).
glm::vec3 WorldToViewportPoint(const CameraView& camera, const glm::vec3& world);
glm::vec3 ViewportToWorldPoint(const CameraView& camera, const glm::vec3& viewport);
glm::vec3 WorldToScreenPoint(const CameraView& camera, const glm::vec3& world);
glm::vec3 ScreenToWorldPoint(const CameraView& camera, const glm::vec3& screen);
glm::vec3 ScreenToViewportPoint(const CameraView& camera, const glm::vec3& screen);
glm::vec3 ViewportToScreenPoint(const CameraView& camera, const glm::vec3& viewport);

// Rays start on the near plane and have unit direction away from the camera.
Ray ScreenPointToRay(const CameraView& camera, const glm::vec2& screen);
Ray ViewportPointToRay(const CameraView& camera, const glm::vec2& viewport);
Ray ViewportCenterRay(const CameraView& camera);

// Left, right, bottom, top, near, far; normals point into the frustum.
std::array<Plane, 6> FrustumPlanes(const CameraView& camera);
// True when the box is not wholly outside any plane. Conservative: a box beside a corner of the
// frustum may pass although it misses it.
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
bool IsVisible(const CameraView& camera, const Bounds& bounds);

// Where a ray meets a plane: the hit point; for a plane more than one unit behind the ray's origin,
// the point as far ahead as the plane lies behind; otherwise (parallel, or just behind) the zero vector.
glm::vec3 GetPlanePoint(const Ray& ray, const Plane& plane);
// The same for the ray through a screen point (pixels, origin bottom left).
glm::vec3 GetPlanePoint(const CameraView& camera, const glm::vec2& screen, const Plane& plane);

} // namespace CameraMath
