// MoneyVaultView: the fill gauge of the money vault.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec3.hpp>

class Image;

class MoneyVaultView : public Component {
public:
    Image* fill = nullptr;

    void SetFill(float normalizedValue);
    // A point of the scene in front of the camera that shows on screen where the gauge is: where the
    // vault's coin burst starts.
    glm::vec3 WorldPosition() const;
};
