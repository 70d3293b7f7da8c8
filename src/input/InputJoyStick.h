// Analogue input from the pointer, measured at a fixed depth in front of the main camera (camera-local
// units): InputJoyStick, a virtual stick whose origin is where the pointer went down; InputSlider, a
// smoothed drag velocity; JoystickUI, the stick drawn as an outline and a knob in the world.
//
//   glm::vec2 a = InputJoyStick::Instance->GetAxis();   // length ≤ 1, x right, y up
//   glm::vec3 v = InputSlider::Instance->Axis;
//
// All read InputController's flags of the frame and CameraController's camera; without either they
// hold still. Cost: a few flops per frame.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

class Image;

// The pointer at depth z in front of the main camera, in the camera's space; none without a camera
// or input controller.
std::optional<glm::vec3> PointerAtCameraDepth(float z);

class InputJoyStick : public Component {
public:
    static inline InputJoyStick* Instance = nullptr;

    float radius = 1;                  // scene data: full deflection
    float camZ = 5;                    // scene data: depth of the pointer plane
    bool fixedInitialPosition = false; // keep the origin where the press began
    float smoothness = -1;             // per second; negative: no smoothing
    glm::vec2 startPosition{0};        // normalised screen position of the press
    glm::vec3 startCamLocalPosition{0};
    glm::vec3 targetDragLocalCamDirection{0};
    glm::vec3 dragLocalCamDirection{0};

    glm::vec2 GetAxis() const;

    void OnCreate() override { Instance = this; }
    void OnDestroy() override;
    void Update() override;
};

class InputSlider : public Component {
public:
    static inline InputSlider* Instance = nullptr;

    float speed = 3;
    float smoothness = 0.25f;
    float camZ = 5;
    glm::vec3 lastPosition{0};
    glm::vec3 Axis{0};
    bool IsActive = false; // kept for callers; the slider runs either way

    float Speed() const { return speed; }

    void OnCreate() override { Instance = this; }
    void OnDestroy() override;
    void Update() override;
};

// outline and point are world-space images (outside any canvas), placed under the pointer.
class JoystickUI : public Component {
public:
    Image* outline = nullptr; // scene data
    Image* point = nullptr;   // scene data: the knob
    float radius = 1;
    float z = 1; // depth of the drawing plane

    // The pointer at depth z in world space (the camera's position without a camera).
    glm::vec3 TouchPosition() const;
    void Show();
    void Hide();

    void OnEnable() override { Show(); }
    void Update() override;
    void FixedUpdate() override;
};
