/*
 * Keeps the enabled canvases in one sorted list and lays out their UI trees. A pass first fits the
 * canvas rect to the screen, then walks down the hierarchy so that a parent's rect is known before
 * its children need it, and finally raises the layout-done hooks. The IfDirty calls skip the pass
 * while the layout version and the screen size match the last one.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
uint64_t gCanvasSequence = 0;
} // namespace

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

void Canvas::OnCreate() {
    rect_ = AttachSibling<Canvas>(this, &UiSiblings::canvas);
    if (!scene().GetSystem<CanvasSystem>()) scene().AddSystem(std::make_unique<CanvasSystem>());
    sequence_ = ++gCanvasSequence;
    ApplyScale(); // rects are meaningful before the first pass
}

void Canvas::OnEnable() {
    auto& all = Registry();
    all.push_back(this);
    // Equal orders fall back to creation order, so a canvas that is disabled and enabled again
    // returns to its old place.
    std::stable_sort(all.begin(), all.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->sequence_ < b->sequence_;
    });
    laidOutVersion_ = 0;
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

RectTransform* Canvas::Rect() const {
    if (RectTransform* rt = rect_.Get()) return rt;
    return gameObject()->GetComponent<RectTransform>();
}

void Canvas::OnDestroy() {
    DetachSibling<Canvas>(this, rect_, &UiSiblings::canvas);
}

glm::vec2 Canvas::Size() const {
    return screen_ / scaleFactor_;
}

glm::vec2 Canvas::CurrentScreen() const {
    const glm::vec2 screen(static_cast<float>(Input::ScreenWidth()),
                           static_cast<float>(Input::ScreenHeight()));
    return screen.x > 0 && screen.y > 0 ? screen : referenceResolution; // no screen yet: the reference
}

// Match mode averages the ratios as logarithms: ratios 4 and 1 at match 0.5 give 2^1 = 2, where a
// plain average gives 2.5. Expand takes the smaller ratio, so the whole reference area fits.
void Canvas::ApplyScale() {
    const glm::vec2 screen = CurrentScreen();
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1));
    const glm::vec2 ratio = screen / ref;
    float scale;
    if (scaleMode == CanvasScaleMode::Expand) {
        scale = std::min(ratio.x, ratio.y);
    } else {
        const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
        scale = std::pow(2.f, std::log2(ratio.x) * (1 - m) + std::log2(ratio.y) * m);
    }
    screen_ = screen;
    scaleFactor_ = scale;

    RectTransform* rt = Rect();
    const glm::vec2 size = screen / scale;
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
    if (rt->Pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
    Transform& t = transform();
    // With the pivot in the middle, this puts the canvas's bottom-left corner at the origin.
    const glm::vec3 pos(screen * 0.5f, 0);
    if (t.Position() != pos) t.SetPosition(pos);
    if (t.LocalScale() != glm::vec3(scale)) t.SetLocalScale(glm::vec3(scale));
}

// The layout group runs before the recursion, so the children are visited after it has arranged
// them. A node without a RectTransform passes no parent rect down.
void Canvas::LayoutNode(GameObject& go, const UiRect* parentRect, const RectTransform* parent) {
    RectTransform* rt = go.GetComponent<RectTransform>();
    UiRect rect;
    if (rt) {
        const bool root = &go == gameObject();
        if (!root) rt->ApplyLocalPosition(parentRect, parent);
        rect = rt->RectIn(root ? nullptr : parentRect);
        if (LayoutGroup* g = rt->Siblings().layout; g && g->IsActiveAndEnabled()) g->LayoutChildren(rect);
    }
    const auto& children = go.transform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = *children[i]->gameObject();
        if (child.ActiveInHierarchy()) LayoutNode(child, rt ? &rect : nullptr, rt);
    }
}

void Canvas::UpdateLayout() {
    if (!IsActiveAndEnabled()) return;
    ApplyScale();
    LayoutNode(*gameObject(), nullptr, nullptr);
    // What the pass itself drove counts as laid out; what the layout-done hooks change does not.
    laidOutVersion_ = RectTransform::LayoutVersion();
    LayoutGroup::RaiseLayoutDone();
}

// The version is not kept per canvas, so a change under one canvas can lay out the others too.
void Canvas::UpdateLayoutIfDirty() {
    if (laidOutVersion_ != RectTransform::LayoutVersion() || screen_ != CurrentScreen()) UpdateLayout();
}

void Canvas::ForceUpdateCanvases() {
    auto& all = Registry();
    // Indexed with the size read again each time, because a layout-done hook may enable or disable
    // canvases and change the list.
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->UpdateLayout();
}

void Canvas::UpdateCanvasesIfDirty() {
    auto& all = Registry();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->UpdateLayoutIfDirty();
}
