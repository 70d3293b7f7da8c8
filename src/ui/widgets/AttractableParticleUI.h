// AttractableParticleUI: one icon of the flying-reward system; active exactly while its object is.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Image;
class RectTransform;

class AttractableParticleUI : public Component {
public:
    RectTransform* rectTransform = nullptr;
    Image* image = nullptr;
    glm::vec2 initialScreenPoint{0}, targetScreenPoint{0}; // canvas points
    glm::vec3 initialScale{0}, targetScale{1};
    float randomization = 1;
    uint64_t burst = 0; // the burst flying it; 0 while pooled

    // Takes the image and rect, draws randomization in [0.9, 1.1].
    void Initialize();
    bool IsActive() const;
    // Moves to initial + (target - initial) * r, scales likewise.
    void Step(float r);
    void Place(glm::vec2 canvasPoint, glm::vec3 scale);
    glm::vec2 Point() const { return point_; }
    glm::vec3 CurrentScale() const;

private:
    glm::vec2 point_{0};
};
