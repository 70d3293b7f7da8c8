/*
 * Swings a needle along an arc and turns its place into a multiplier or a power value. Update
 * advances the raw position and NormalizedPosition eases and clamps it; the drawing, Power and
 * GetCurrentMultiplier all read that eased value, so the zone scored matches the needle's computed
 * place.
 */
#include "ui/windows/TapOnTimeView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "util/MathParabola.h"

#include <algorithm>

float TapOnTimeView::NormalizedPosition() const {
    return std::clamp(arrowEasing.Evaluate(normalizedPosition), 0.f, 1.f);
}

// A triangle over the eased position: 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5 again.
float TapOnTimeView::Power() const {
    const float p = NormalizedPosition();
    return p <= 0.5f ? p / 0.5f : (1 - p) / 0.5f;
}

void TapOnTimeView::PlayArrow() {
    normalizedPosition = 0;
    IsActive = true;
}

int TapOnTimeView::GetCurrentMultiplier() const {
    const float v = NormalizedPosition();
    // Both bounds count, so a value on the edge shared by two zones takes the one listed first.
    for (const MultiplierRange& r : multipliers)
        if (r.normalizedRange.x <= v && v <= r.normalizedRange.y) return r.multiplier;
    Log::Error("noramlizedPosition: {noramlizedPosition} never fit in any range => this must not happen.");
    return -1;
}

glm::vec3 TapOnTimeView::GetArcWorldPosition(float normalizedValue) const {
    const glm::vec3 a = arcStart ? arcStart->LocalPosition() : glm::vec3(0);
    const glm::vec3 b = arcStop ? arcStop->LocalPosition() : glm::vec3(0);
    return MathParabola::Parabola(a, b, arcHeight, normalizedValue);
}

void TapOnTimeView::OnStart() {
    normalizedPosition = 0;
    IsActive = true;
}

void TapOnTimeView::Update() {
    if (!IsActive) return;
    const float d = Time::DeltaTime() * speed;
    if (isDirectionLeft) {
        normalizedPosition -= d;
        if (normalizedPosition < 0) isDirectionLeft = false;
    } else {
        normalizedPosition += d;
        // Only the direction flips and the overshoot stays: from 1.02, a step of 0.05 leads to
        // 0.97 in the next frame.
        if (normalizedPosition > 1) isDirectionLeft = true;
    }
    if (!arrow) return;
    const float v = NormalizedPosition();
    Transform& needle = arrow->transform();
    needle.SetLocalPosition(GetArcWorldPosition(v));
    const float r = rotationOffset * arcHeight;
    // The tilt runs evenly from r through 0 at the middle to -r: an offset of 10 and a height of 3
    // give 30, 0 and -30 degrees.
    needle.SetLocalEulerAngles({0, 0, r - 2 * r * v});
}
