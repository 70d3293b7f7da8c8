/*
 * Converts between world space and canvas points: FromWorld goes through the main camera's view,
 * while FromRect and ToWorld need only the canvas's own transform.
 */
#include "ui/widgets/CanvasPoint.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/UI.h"
#include "util/Utilities.h"

namespace {
RectTransform* CanvasRect() {
    return UI::Instance ? UI::Instance->CanvasRectTransform : nullptr;
}
void WarnOnce(const char* what) {
    // One flag covers both causes, so once a missing canvas has been logged, a missing camera
    // later goes unreported.
    static bool warned = false;
    if (!warned) Log::Warning("CanvasPoint: no ", what, "; using the canvas centre");
    warned = true;
}
} // namespace

namespace CanvasPoint {

glm::vec2 FromWorld(const glm::vec3& world) {
    RectTransform* canvas = CanvasRect();
    Camera* camera = Camera::Main();
    if (!canvas || !camera) {
        WarnOnce(canvas ? "main camera" : "UI canvas");
        return {0, 0};
    }
    return Utilities::WorldToCanvasPosition(canvas->Rect().Size(), canvas->Pivot(), camera->View(), world);
}

glm::vec2 FromRect(const RectTransform& rect) {
    RectTransform* canvas = CanvasRect();
    const glm::vec3 p = rect.transform().Position();
    // Without a canvas, world x and y pass through unchanged, and ToWorld does the same in reverse
    // with z 0.
    if (!canvas) return {p.x, p.y};
    return glm::vec2(canvas->transform().InverseTransformPoint(p));
}

glm::vec3 ToWorld(const glm::vec2& canvasPoint) {
    RectTransform* canvas = CanvasRect();
    if (!canvas) return {canvasPoint, 0};
    return canvas->transform().TransformPoint({canvasPoint, 0});
}

} // namespace CanvasPoint
