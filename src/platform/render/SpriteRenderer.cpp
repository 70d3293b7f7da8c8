/*
 * Enters and leaves the scene's sprite list, with registryIndex_ holding the slot that Leave
 * swap-removes.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/RenderWorld.h"

void SpriteRenderer::OnEnable() {
    RenderWorld::Join(RenderWorld::Of(scene()).SpriteList(), this, registryIndex_);
}

void SpriteRenderer::OnDisable() {
    RenderWorld::Leave(RenderWorld::Of(scene()).SpriteList(), this, registryIndex_);
}
