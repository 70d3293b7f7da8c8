// Keep a UI element glued to something else, every frame once the camera is placed and before the
// layout pass: UISnapToObject follows a world object on screen, UISnapToUI copies another element's
// position (enable it after its target's snap, if that is one, to see this frame's position).
#pragma once

#include "platform/camera/AfterCamera.h"

class RectTransform;
class Transform;

class UISnapToObject : public AfterCameraComponent {
public:
    Transform* target = nullptr;
    RectTransform* rectTransform = nullptr; // own, taken on creation

    void OnCreate() override;
    void AfterCamera() override;
};

class UISnapToUI : public AfterCameraComponent {
public:
    RectTransform* target = nullptr;
    RectTransform* rectTransform = nullptr; // own, taken on creation

    void OnCreate() override;
    void AfterCamera() override;
};
