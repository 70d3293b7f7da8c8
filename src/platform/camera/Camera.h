// Camera: a perspective camera component. It looks along its transform's forward (+z), y up.
//
//   Camera* cam = Camera::Main();
//   glm::mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();   // OpenGL clip space
//
// The main camera is the enabled camera tagged "MainCamera" (else the first enabled camera).
#pragma once

#include "platform/camera/CameraMath.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

// Which depth image the renderer keeps for this camera's effects.
enum class DepthTextureMode : uint8_t { None, Depth, DepthNormals };

class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    // On screens narrower than this (width / height), the vertical field of view widens so that the
    // view is as wide as at this aspect; 0: off (the field of view holds at any aspect).
    float fitWidthAspect = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    glm::vec4 backgroundColor{0.6f, 0.8f, 1.f, 1.f};
    int depth = 0; // cameras draw in ascending depth
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    static Camera* Main();

    // Pixel size of the screen the camera renders to (the input device's screen).
    float PixelWidth() const;
    float PixelHeight() const;
    float Aspect() const { return PixelWidth() / PixelHeight(); }

    // This camera's pose, lens and screen as plain data for CameraMath.
    CameraView View() const;
    glm::mat4 ViewMatrix() const { return CameraMath::ViewMatrix(View()); } // mirrors z: flip front faces
    glm::mat4 ProjectionMatrix() const { return CameraMath::ProjectionMatrix(View()); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& p) const {
        return CameraMath::WorldToScreenPoint(View(), p);
    }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& p) const {
        return CameraMath::ScreenToWorldPoint(View(), p);
    }
    glm::vec3 WorldToViewportPoint(const glm::vec3& p) const {
        return CameraMath::WorldToViewportPoint(View(), p);
    }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& p) const {
        return CameraMath::ViewportToWorldPoint(View(), p);
    }
    Ray ScreenPointToRay(const glm::vec2& p) const { return CameraMath::ScreenPointToRay(View(), p); }
    Ray ViewportPointToRay(const glm::vec2& p) const { return CameraMath::ViewportPointToRay(View(), p); }

    void OnEnable() override;
    void OnDisable() override;
};
