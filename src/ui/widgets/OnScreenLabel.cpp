/*
 * Each frame, puts the label back at its home position, then shows or hides its graphics by
 * whether that point is on the screen. A shown label is measured by its projected corners and slid
 * along the camera's right axis to clear the margin.
 */
#include "ui/widgets/OnScreenLabel.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

void OnScreenLabel::OnCreate() {
    home = transform().LocalPosition();
}

void OnScreenLabel::SetShown(bool on) {
    if (on == shown) return;
    shown = on;
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(/*includeInactive=*/true))
        g->SetEnabled(on);
}

void OnScreenLabel::AfterCamera() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    // Undoes the last frame's slide, so that shifts do not add up and the test uses the true
    // anchor. A local position set elsewhere after creation is overwritten here.
    if (transform().LocalPosition() != home) transform().SetLocalPosition(home);
    const glm::vec3 anchor = camera->WorldToScreenPoint(transform().Position());
    const float width = camera->PixelWidth(), height = camera->PixelHeight();
    const bool onScreen =
        anchor.z > 0 && anchor.x >= 0 && anchor.x <= width && anchor.y >= 0 && anchor.y <= height;
    SetShown(onScreen);
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!onScreen || !rt) return;
    glm::vec3 corners[4];
    rt->GetWorldCorners(corners);
    float left = width, right = 0;
    for (const glm::vec3& c : corners) {
        const float x = camera->WorldToScreenPoint(c).x;
        left = std::min(left, x), right = std::max(right, x);
    }
    float shift = 0; // pixels to the right
    if (left < margin)
        shift = margin - left;
    else if (right > width - margin)
        shift = (width - margin) - right;
    if (shift == 0) return;
    const glm::vec3 side = camera->transform().Right();
    // Projecting a step of one unit gives the scale at the label's depth: a shift of 28 pixels at
    // 50 pixels per unit moves it 0.56 units.
    const float pixelsPerUnit = camera->WorldToScreenPoint(transform().Position() + side).x - anchor.x;
    if (pixelsPerUnit > 0) transform().SetPosition(transform().Position() + side * (shift / pixelsPerUnit));
}
