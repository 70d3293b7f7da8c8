// SpriteRenderer: a sprite drawn as a flat quad in its object's xy plane (world-space icons).
//
//   auto* s = go->AddComponent<SpriteRenderer>();
//   s->sprite = GeneratedSprites::Get("Lock");
//   s->color = {1, 1, 1, 0.9f};
//
// World size is the sprite's pixel size / pixelsPerUnit, times the transform's scale. Alpha blended,
// depth tested, drawn after opaque geometry, far to near. Cost: one quad per frame while enabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/AtlasSprite.h"

#include <glm/vec4.hpp>
#include <memory>

class SpriteRenderer : public Component {
public:
    std::shared_ptr<const AtlasSprite> sprite;
    glm::vec4 color{1.f};
    bool flipX = false, flipY = false;
    bool billboard = false; // face the camera instead of following the transform's rotation
    int sortingOrder = 0;   // higher draws later at the same depth

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int registryIndex_ = -1;
};
