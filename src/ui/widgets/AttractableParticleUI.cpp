/*
 * Moves one icon along a straight line between two canvas points. The caller fills in the initial
 * and target fields, then drives Step with a ratio from 0 to 1.
 */
#include "ui/widgets/AttractableParticleUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/CanvasPoint.h"

void AttractableParticleUI::Initialize() {
    image = gameObject()->GetComponentInChildren<Image>(true);
    rectTransform = gameObject()->GetComponent<RectTransform>();
    randomization = Random::Range(0.9f, 1.1f);
}

bool AttractableParticleUI::IsActive() const {
    return gameObject()->ActiveSelf();
}

void AttractableParticleUI::Place(glm::vec2 canvasPoint, glm::vec3 scale) {
    // Kept in canvas units so that a new flight can start here without converting back from world
    // space.
    point_ = canvasPoint;
    Transform& t = transform();
    const glm::vec3 w = CanvasPoint::ToWorld(canvasPoint);
    // Only x and y follow the canvas point; the icon keeps its own depth.
    t.SetPosition({w.x, w.y, t.Position().z});
    t.SetLocalScale(scale);
}

void AttractableParticleUI::Step(float r) {
    Place(initialScreenPoint + (targetScreenPoint - initialScreenPoint) * r,
          initialScale + (targetScale - initialScale) * r);
}

glm::vec3 AttractableParticleUI::CurrentScale() const {
    return transform().LocalScale();
}
