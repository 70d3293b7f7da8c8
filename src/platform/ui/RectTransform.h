// RectTransform: the rectangle of a UI element, placed by anchors in its parent's rectangle.
//
//   rt->SetAnchors({0, 0}, {1, 1});         // stretch over the parent
//   rt->SetOffsetMin({20, 20});             // 20 units in from the left and bottom edges
//   rt->SetAnchoredPosition({0, -100});     // pivot relative to the anchors' reference point
//   UiRect r = rt->Rect();                  // local rect, around the pivot, canvas units
//   rt->GetScreenCorners(c);                // bl, tl, tr, br in screen pixels (on a canvas)
//
// Anchors are fractions of the parent's rect; size = (anchored span) + sizeDelta; the pivot (0..1 of
// the own rect) sits at anchorRef + anchoredPosition, where anchorRef lerps the anchors' corners by the
// pivot. Rotation, scale and z come from the object's Transform. The x, y of the Transform's local
// position are driven from these fields: setters write them at once, and the canvas layout pass
// refreshes them when a parent's size changed. Moving the Transform directly is folded back into
// anchoredPosition by the next pass, so either works.
// On a canvas, world space is screen pixels (origin bottom left), so Transform::Position() of an
// element is its pivot on screen. Cost: Rect() walks up the parents (a few multiply-adds each).
#pragma once

#include "platform/core/Component.h"

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class Mask;

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct UiRect {
    glm::vec2 min{0}, max{0};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The UI components on the same object, registered by themselves on creation so that the canvas
// passes need no lookups per element.
struct UiSiblings {
    Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
};

class RectTransform : public Component {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform* Require(GameObject& go);

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    // Edges relative to the anchors: offsetMin is the lower-left, offsetMax the upper-right.
    glm::vec2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1) - pivot_); }

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Anchors collapsed to one point, pivot and size in one call (builders).
    void Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 size);
    // Stretch over the parent with the given insets (left, bottom) and (right, top).
    void Stretch(glm::vec2 insetMin = {0, 0}, glm::vec2 insetMax = {0, 0});

    // The rect in local space (around the pivot), from the current fields and the parents' rects.
    UiRect Rect() const;
    // Corners bottom-left, top-left, top-right, bottom-right through the Transform's world matrix:
    // screen pixels on a canvas, world units elsewhere.
    void GetWorldCorners(glm::vec3 out[4]) const;
    void GetScreenCorners(glm::vec2 out[4]) const;
    // Axis-aligned bounds of the corners in the canvas's own units (relative to the canvas pivot).
    UiRect CanvasRect() const;
    // Screen point to this rect's local space (false when the element is scaled to nothing).
    bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    RectTransform* ParentRect() const;
    const UiSiblings& Siblings() const { return siblings_; }
    UiSiblings& Siblings() { return siblings_; }

    // Layout internals (canvas pass and layout groups).
    UiRect RectIn(const UiRect* parentRect) const;
    // parentRect and parent may be given by a pass that already has them.
    void ApplyLocalPosition(const UiRect* parentRect, const RectTransform* parent = nullptr);
    // Bumped by every setter; the canvas lays out again on demand when it moved.
    static uint64_t LayoutVersion() { return layoutVersion_; }
    static void MarkLayoutDirty() { ++layoutVersion_; }

    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }

private:
    glm::vec2 AnchorReference(const UiRect& parentRect) const;
    void Changed();

    UiSiblings siblings_;
    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    glm::vec2 anchoredPosition_{0}, sizeDelta_{100, 100};
    glm::vec2 drivenLocal_{0};
    const RectTransform* drivenParent_ = nullptr;
    bool driven_ = false;
    static inline uint64_t layoutVersion_ = 1;
};

// Registration of a UI component in its object's UiSiblings (OnCreate / OnDestroy).
template <class T> RectTransform* AttachSibling(T* self, T* UiSiblings::*slot) {
    RectTransform* rt = RectTransform::Require(*self->gameObject());
    if (!(rt->Siblings().*slot)) rt->Siblings().*slot = self;
    return rt;
}
template <class T> void DetachSibling(T* self, const Ref<RectTransform>& rt, T* UiSiblings::*slot) {
    if (RectTransform* r = rt.Get(); r && r->Siblings().*slot == self) r->Siblings().*slot = nullptr;
}
