#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
// Alignment as fractions: x from the left, y from the top.
glm::vec2 AlignmentFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}
bool Near(glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}
// Groups whose layout-done hook waits for the end of the pass; frame thread only.
std::vector<LayoutGroup*>& DoneQueue() {
    static std::vector<LayoutGroup*> queue;
    return queue;
}
} // namespace

void LayoutGroup::OnCreate() {
    rect_ = AttachSibling<LayoutGroup>(this, &UiSiblings::layout);
}

void LayoutGroup::OnDestroy() {
    if (donePending_)
        std::replace(DoneQueue().begin(), DoneQueue().end(), this, static_cast<LayoutGroup*>(nullptr));
    DetachSibling<LayoutGroup>(this, rect_, &UiSiblings::layout);
}

void LayoutGroup::OnEnable() {
    laidOut_ = false;
    RectTransform::MarkLayoutDirty();
}
void LayoutGroup::OnDisable() {
    RectTransform::MarkLayoutDirty();
}

void LayoutGroup::LayoutChildren(const UiRect& rect) {
    // Gather the active children with their current sizes.
    children_.clear();
    for (Transform* t : transform().Children()) {
        GameObject* go = t->gameObject();
        if (!go->ActiveSelf()) continue;
        if (RectTransform* rt = go->GetComponent<RectTransform>())
            children_.push_back({rt, rt->RectIn(&rect).Size()});
    }
    const RectTransform* self = rect_.Get();
    bool changed = !laidOut_ || children_.size() != last_.size();
    for (size_t i = 0; !changed && i < children_.size(); ++i)
        changed = last_[i] != children_[i].rt;

    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const glm::vec2 innerMin(rect.min.x + padding.left, rect.min.y + padding.bottom);
    const glm::vec2 innerMax(rect.max.x - padding.right, rect.max.y - padding.top);
    const glm::vec2 inner = innerMax - innerMin;
    const glm::vec2 align = AlignmentFraction(childAlignment);
    const size_t n = children_.size();
    const float gaps = n > 1 ? spacing * static_cast<float>(n - 1) : 0;

    // Sizes along and across the row.
    float total = gaps;
    for (Placed& c : children_) {
        if (control[main] && expand[main])
            c.size[main] = n ? (inner[main] - gaps) / static_cast<float>(n) : 0;
        if (control[cross]) c.size[cross] = inner[cross];
        total += c.size[main];
    }
    const float extra = expand[main] && !control[main] && n ? std::max(0.f, inner[main] - total) / n : 0;
    const float slotsTotal = total + extra * static_cast<float>(n);
    const float mainAlign = align[main];
    // Along the row: x grows from the left, a column grows down from the top.
    float cursor = (inner[main] - slotsTotal) * mainAlign;

    for (Placed& c : children_) {
        const float slot = c.size[main] + extra;
        const float along = cursor + (slot - c.size[main]) * mainAlign;     // from the row's start edge
        const float across = (inner[cross] - c.size[cross]) * align[cross]; // from left / top
        cursor += slot + spacing;

        // Top-left corner of the child in the group's local space.
        glm::vec2 topLeft;
        if (vertical_)
            topLeft = {innerMin.x + across, innerMax.y - along};
        else
            topLeft = {innerMin.x + along, innerMax.y - across};

        RectTransform& rt = *c.rt;
        const glm::vec2 pivot = rt.Pivot();
        const glm::vec2 anchorRef(rect.min.x, rect.max.y); // the group's top-left corner
        const glm::vec2 pos(topLeft.x + pivot.x * c.size.x - anchorRef.x,
                            topLeft.y - (1 - pivot.y) * c.size.y - anchorRef.y);
        const glm::vec2 corner(0, 1);
        if (rt.AnchorMin() != corner || rt.AnchorMax() != corner || !Near(rt.AnchoredPosition(), pos) ||
            !Near(rt.SizeDelta(), c.size)) {
            rt.SetAnchors(corner, corner);
            rt.SetSizeDelta(c.size);
            rt.SetAnchoredPosition(pos);
            changed = true;
        }
        rt.ApplyLocalPosition(&rect, self);
    }

    last_.resize(n);
    for (size_t i = 0; i < n; ++i)
        last_[i] = children_[i].rt;
    laidOut_ = true;
    if (changed && !donePending_) {
        donePending_ = true;
        DoneQueue().push_back(this);
    }
}

void LayoutGroup::RaiseLayoutDone() {
    auto& queue = DoneQueue();
    // A hook may change layout (the next pass sees it) but runs no pass of its own.
    for (size_t i = 0; i < queue.size(); ++i) {
        if (LayoutGroup* g = queue[i]) {
            g->donePending_ = false;
            g->OnLayoutDone();
        }
    }
    queue.clear();
}
