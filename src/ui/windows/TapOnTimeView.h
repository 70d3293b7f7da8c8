// TapOnTimeView: the needle of the completed window, swinging along an arc over coloured zones; the
// zone under it when the player claims multiplies the level reward.
//
//   view->PlayArrow();                       // from the start of the arc
//   int m = view->GetCurrentMultiplier();    // the first zone that holds the needle
//
// The raw position runs 0 -> 1 -> 0 at `speed` sweeps per second of game time (it may overshoot by a
// step; the displayed position is clamped). Cost: a few multiply-adds per frame while active.
#pragma once

#include "platform/core/Component.h"
#include "platform/particles/ParticleCurve.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

class Image;
class Transform;

class TapOnTimeView : public Component {
public:
    struct MultiplierRange {
        glm::vec2 normalizedRange{0, 0}; // x lower, y upper; both inclusive
        int multiplier = 1;
    };

    // Scene data.
    Image* arrow = nullptr;
    Transform* arcStart = nullptr; // in the needle's parent space
    Transform* arcStop = nullptr;
    float speed = 1;
    float arcHeight = 0;
    ParticleCurve arrowEasing = ParticleCurve::Linear(0, 1); // raw -> displayed position
    float rotationOffset = 0;
    std::vector<MultiplierRange> multipliers; // searched in order

    float normalizedPosition = 0;
    bool isDirectionLeft = false;
    bool IsActive = false;

    // The needle moves before the completed window reads it in the same frame.
    TapOnTimeView() { executionOrder = -10; }

    float NormalizedPosition() const; // displayed, in [0, 1]
    float Power() const;              // 1 at the middle, 0 at the ends
    void PlayArrow();
    void StopArrow() { IsActive = false; }
    void ResetPosition() { normalizedPosition = 0; }
    // -1 (and an error line) when no zone holds the needle: a zone table with a gap.
    int GetCurrentMultiplier() const;
    glm::vec3 GetArcWorldPosition(float normalizedValue) const;

    void OnStart() override;
    void Update() override;
};
