/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and into the x, y of the
 * Transform's local position. Each setter stores its fields and ends in Changed(), which marks the
 * layout dirty and calls ApplyLocalPosition. That function also works the other way: it compares
 * the Transform with the position it last wrote and folds a direct move back into the anchored
 * position. Corner, canvas and hit queries start from Rect(), which is computed afresh through the
 * parents and not cached.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>

namespace {
bool Near(glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
}
} // namespace

void RectTransform::Changed() {
    MarkLayoutDirty();
    // Without an object there is no Transform to write, so only the fields and the layout version
    // change.
    if (gameObject()) ApplyLocalPosition(nullptr);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    Changed();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    Changed();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(glm::vec2 v) {
    pivot_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    Changed();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    sizeDelta_ = v;
    Changed();
}
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 d = v - OffsetMin();
    sizeDelta_ -= d;
    // Keeps the upper-right edge still while the lower-left moves. With pivot 0.5, size 100 and
    // position 0, raising offsetMin from -50 to -30 gives size 80 and position 10, so offsetMax
    // stays 10 + 40 = 50.
    anchoredPosition_ += d * (glm::vec2(1) - pivot_);
    Changed();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 d = v - OffsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
    Changed();
}
void RectTransform::Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = size;
    Changed();
}
void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // offsetMin = insetMin, offsetMax = -insetMax
    sizeDelta_ = -insetMax - insetMin;
    // Insets of 20 on both sides with pivot 0.5 give sizeDelta -40 and position 20 - 20 = 0. The
    // pivot must already have its final value: a later SetPivot shifts the edges.
    anchoredPosition_ = insetMin + sizeDelta_ * pivot_;
    Changed();
}

RectTransform* RectTransform::Require(GameObject& go) {
    RectTransform* rt = go.GetComponent<RectTransform>();
    return rt ? rt : go.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* p = gameObject() ? transform().Parent() : nullptr;
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The point in the parent's local space that anchoredPosition counts from. For a parent spanning
// -100 to 100, anchors 0 and 1 and pivot 0.25 it is -100 + 200 * 0.25 = -50.
glm::vec2 RectTransform::AnchorReference(const UiRect& parent) const {
    const glm::vec2 size = parent.Size();
    const glm::vec2 aMin = parent.min + anchorMin_ * size;
    const glm::vec2 aMax = parent.min + anchorMax_ * size;
    return aMin + (aMax - aMin) * pivot_;
}

UiRect RectTransform::RectIn(const UiRect* parent) const {
    glm::vec2 size = sizeDelta_;
    // A null parent adds no anchored span, so the size is sizeDelta alone. With a parent 200 wide,
    // anchors 0 to 1 and sizeDelta -40 the width is 160, which pivot 0.5 spreads over -80 to 80.
    if (parent) size += (anchorMax_ - anchorMin_) * parent->Size();
    UiRect r;
    r.min = -pivot_ * size;
    r.max = r.min + size;
    return r;
}

UiRect RectTransform::Rect() const {
    // The canvas's own rect is its sizeDelta (the canvas drives it); others hang off their parent.
    if (const RectTransform* p = ParentRect(); p && !siblings_.canvas) {
        const UiRect pr = p->Rect();
        return RectIn(&pr);
    }
    return RectIn(nullptr);
}

void RectTransform::ApplyLocalPosition(const UiRect* parentRect, const RectTransform* parent) {
    if (!parent) parent = ParentRect();
    if (!parent || siblings_.canvas) return; // roots are placed by their Transform
    UiRect pr = parentRect ? *parentRect : parent->Rect();
    Transform& t = transform();
    glm::vec3 local = t.LocalPosition();
    const glm::vec2 ref = AnchorReference(pr);
    // Both checks need an earlier placement; on the first call the fields win over whatever the
    // Transform holds. This must run before the write below, which would erase the evidence of a
    // direct move.
    if (driven_ && drivenParent_ != parent) {
        // Re-parented: keep where the Transform put it.
        anchoredPosition_ = glm::vec2(local) - ref;
    } else if (driven_ && !Near(glm::vec2(local), drivenLocal_)) {
        // Moved through the Transform since we last placed it.
        anchoredPosition_ += glm::vec2(local) - drivenLocal_;
    }
    const glm::vec2 want = ref + anchoredPosition_;
    if (!Near(glm::vec2(local), want)) t.SetLocalPosition({want.x, want.y, local.z});
    // Remember the wanted position even when the write was skipped. If last placed at 10 and now
    // found at 25, the next call adds 15 to anchoredPosition.
    drivenLocal_ = want;
    drivenParent_ = parent;
    driven_ = true;
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    UiGeometry::Corners(transform().LocalToWorld(), Rect(), out);
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) const {
    glm::vec3 w[4];
    GetWorldCorners(w);
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec2(w[i]);
}

UiRect RectTransform::CanvasRect() const {
    glm::vec3 w[4];
    GetWorldCorners(w);
    const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    // Inverted infinite bounds, so the first corner sets both min and max. Without a canvas the
    // corners stay in world units.
    UiRect r{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (auto& p : w) {
        const glm::vec2 c = canvas ? glm::vec2(canvas->transform().InverseTransformPoint(p)) : glm::vec2(p);
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
    const glm::vec3 s = transform().LossyScale();
    // A zero scale on x or y has no usable inverse; `local` is then left untouched.
    if (std::abs(s.x) < 1e-12f || std::abs(s.y) < 1e-12f) return false;
    local = glm::vec2(transform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0}));
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    return UiGeometry::QuadContains(c, p);
}
