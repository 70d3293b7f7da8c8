/*
 * Sets the gauge's fill and turns its place on screen into a scene point, falling back to the
 * transform's own position without a rect or camera.
 */
#include "ui/widgets/MoneyVaultView.h"

#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void MoneyVaultView::SetFill(float normalizedValue) {
    if (fill) fill->fillAmount = normalizedValue;
}

glm::vec3 MoneyVaultView::WorldPosition() const {
    const auto* rect = gameObject()->GetComponent<RectTransform>();
    const CameraController* rig = CameraController::Instance;
    if (!rect || !rig || !rig->camera) return transform().Position();
    glm::vec2 c[4];
    rect->GetScreenCorners(c);
    // Opposite corners average to the centre: (100, 50) and (300, 150) give (200, 100).
    const glm::vec2 screen = (c[0] + c[2]) * 0.5f;
    return rig->camera->GetScreenToWorldPoint({screen.x, screen.y, 5.f}); // 5 in front of the lens
}
