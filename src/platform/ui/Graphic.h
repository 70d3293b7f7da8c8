// Graphic: base of everything the UI draws (Image, Text): a colour, whether it is a pointer target,
// and the hook that lets a graphic change the stencil test it is drawn with.
//
//   image->color = {1, 1, 1, 0.5f};
//   image->raycastTarget = false;        // drawn, but touches go through it
//
// A Graphic needs a RectTransform; one is added on creation when the object has none (a subclass that
// overrides OnCreate, OnEnable, OnDisable or OnDestroy calls the base first). Graphics on a
// canvas are drawn in screen space; graphics outside any canvas are world-space (texts over the
// scene), see DrawList.h. Cost: none per frame by itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include "platform/render/Material.h"
#include "platform/render/RenderGroup.h"
#include <cstdint>
#include <glm/vec4.hpp>

#include <vector>

class RectTransform;

// The UI's masks use the renderer's stencil comparison (one enum, so the two can't drift apart).
using CompareFunction = StencilCompare;

// What a graphic is drawn with beyond its own fields. Masks set the stencil test of their content to
// Equal (their depth); a graphic may change it in GetModifiedMaterial.
struct UiMaterial {
    CompareFunction stencilComp = CompareFunction::Always;
};

class Graphic : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;

    glm::vec4 Color() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
    RectTransform* rectTransform() const;

    // The material to draw with, given the one the canvas chose (masks). Returns a copy.
    virtual UiMaterial GetModifiedMaterial(const UiMaterial& base) const { return base; }

    // Every enabled graphic, canvas or world (for the world-space draw list).
    static const std::vector<Graphic*>& All();
    // Whether it was under a canvas when it was last enabled (the world draw list skips those).
    bool WasOnCanvas() const { return onCanvas_; }
    // Its RenderGroup in `world`, kept between frames (the world draw list asks each frame).
    RenderGroup* Group(const RenderWorld& world) const { return group_.Get(world, transform()); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnHierarchyChanged() override { group_.Reset(); }

    enum class Kind : uint8_t { Other, Image, Text };
    Kind GraphicKind() const { return kind_; }

protected:
    explicit Graphic(Kind kind = Kind::Other) : kind_(kind) {}

private:
    Kind kind_;
    bool onCanvas_ = false;
    Ref<RectTransform> rect_;
    mutable RenderGroupLink group_;
};
