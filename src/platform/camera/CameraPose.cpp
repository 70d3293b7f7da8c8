/*
 * Blends two camera poses field by field with one shared weight.
 */
#include "platform/camera/CameraPose.h"

#include <algorithm>
#include <cmath>

CameraPose CameraPose::Lerp(const CameraPose& from, const CameraPose& to, float t) {
    // A non-finite t lands on the target pose instead of spreading NaN.
    t = std::isfinite(t) ? std::clamp(t, 0.f, 1.f) : 1.f;
    CameraPose p;
    p.position = from.position + (to.position - from.position) * t;
    p.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
    p.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t;
    return p;
}
