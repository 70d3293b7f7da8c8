/*
 * Keeps a light in its scene's RenderWorld light list while it is enabled and reads its direction
 * from the transform.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

glm::vec3 Light::Direction() const {
    return transform().Forward();
}

void Light::OnEnable() {
    RenderWorld::Join(RenderWorld::Of(scene()).LightList(), this, registryIndex_);
}

void Light::OnDisable() {
    RenderWorld::Leave(RenderWorld::Of(scene()).LightList(), this, registryIndex_);
}
