// Where a world point, or a UI element, sits on the UI canvas: a point relative to the canvas's
// pivot in canvas units (what an element anchored at the canvas's pivot takes as its position).
//
//   glm::vec2 p = CanvasPoint::FromWorld(customer->transform().Position());
//
// Uses UI::Instance's CanvasRectTransform and the main camera; without them, (0, 0) and one warning.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class RectTransform;

namespace CanvasPoint {

glm::vec2 FromWorld(const glm::vec3& world);
// The element's pivot in the same canvas space.
glm::vec2 FromRect(const RectTransform& rect);
// Back to world space (screen pixels for the screen canvas): where to put a Transform.
glm::vec3 ToWorld(const glm::vec2& canvasPoint);

} // namespace CanvasPoint
