// Keep a UI element glued to something else, every frame after all others (before the layout pass):
// UISnapToObject follows a world object on screen, UISnapToUI copies another element's position.
#pragma once

#include "platform/core/Component.h"

class RectTransform;
class Transform;

class UISnapToObject : public Component {
public:
    Transform* target = nullptr;
    RectTransform* rectTransform = nullptr; // own, taken on creation

    void OnCreate() override;
    void LateUpdate() override;
};

class UISnapToUI : public Component {
public:
    RectTransform* target = nullptr;
    RectTransform* rectTransform = nullptr; // own, taken on creation

    void OnCreate() override;
    void LateUpdate() override;
};
