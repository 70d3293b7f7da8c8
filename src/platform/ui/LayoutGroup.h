// Layout groups: place the active children of an element in a row or a column.
//
//   auto* column = list->AddComponent<VerticalLayoutGroup>();
//   column->spacing = 20;  column->padding = {40, 40, 40, 40};
//   column->childAlignment = TextAnchor::UpperCenter;
//   column->childControlWidth = true;          // children as wide as the padded area
//
// Each child keeps its own size unless the group controls it on that axis: across the row a
// controlled child fills the padded area; along the row a controlled child gets an equal share when
// childForceExpand is on (its own size otherwise). childForceExpand without control spreads the free
// space into equal slots and aligns each child in its slot. Driven children get their anchors
// collapsed to the group's top-left corner. Runs in the canvas layout pass; OnLayoutDone() is called
// after a pass that moved or resized a child, changed the set of children, or was the first — once
// the whole pass has ended, so what the hook changes is laid out by the next pass.
// Subclasses overriding OnCreate/OnDestroy/OnEnable/OnDisable call the base.
// Cost: one visit per child, no allocation after the first pass.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

#include <glm/vec2.hpp>
#include <vector>

class RectTransform;
struct UiRect;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    // Canvas pass: place the children inside `rect` (the group's own local rect).
    void LayoutChildren(const UiRect& rect);
    // The canvas, after a pass: OnLayoutDone of every group that changed in it.
    static void RaiseLayoutDone();

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}
    // The layout-done hook.
    virtual void OnLayoutDone() {}

private:
    struct Placed {
        RectTransform* rt;
        glm::vec2 size;
    };
    bool vertical_;
    bool laidOut_ = false;
    bool donePending_ = false;
    std::vector<Placed> children_;
    std::vector<const RectTransform*> last_;
    Ref<RectTransform> rect_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};
