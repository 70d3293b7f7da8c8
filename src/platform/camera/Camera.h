// Camera: a perspective camera component. It looks along its transform's forward (+z), y up.
//
//   Camera* cam = Camera::Main();
//   glm::mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();   // OpenGL clip space
//
// The main camera is the enabled camera tagged "MainCamera" (else the first enabled camera).
#pragma once

#include "platform/core/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    glm::vec4 backgroundColor{0.6f, 0.8f, 1.f, 1.f};
    int depth = 0; // cameras draw in ascending depth

    static Camera* Main();

    // Pixel size of the screen the camera renders to (the input device's screen).
    float PixelWidth() const;
    float PixelHeight() const;
    float Aspect() const { return PixelWidth() / PixelHeight(); }

    glm::mat4 ViewMatrix() const;       // world -> GL eye space (looking down -z)
    glm::mat4 ProjectionMatrix() const; // GL clip space

    void OnEnable() override;
    void OnDisable() override;
};
