/*
 * Scrolls `content` vertically inside the view by changing its anchored y. Bounds of both are kept
 * in the view's local space by UpdateBounds, and CalculateOffset reads them to tell how far the
 * content must move back to cover the view. Drag events place the content from the state saved at
 * the drag's start. LateUpdate then does the rest each frame: spring back, inertia, clamping,
 * measuring the drag velocity and raising OnValueChanged.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
// Displacement shown for a given overshoot: it grows ever more slowly and stays below the view
// size. 100 units past the edge of a 500 high view give (1 - 1 / 1.11) * 500, about 50.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.f : 1.f);
}

// Critically damped spring towards target.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // The step reached or passed the target: stop exactly on it with no speed, so the spring does
    // not swing to the other side.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}
} // namespace

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = View();
    if (!view || !content) return;
    const UiRect vr = view->Rect();
    viewMin_ = vr.min.y;
    viewMax_ = vr.max.y;
    glm::vec3 c[4];
    content->GetWorldCorners(c);
    contentMin_ = INFINITY;
    contentMax_ = -INFINITY;
    for (auto& p : c) {
        const float y = view->transform().InverseTransformPoint(p).y;
        contentMin_ = std::min(contentMin_, y);
        contentMax_ = std::max(contentMax_, y);
    }
    // Shorter than the view: act as if it filled the view, anchored at its pivot's side.
    const float excess = (viewMax_ - viewMin_) - (contentMax_ - contentMin_);
    // For a 500 high view and 300 high content with pivot 1, the 200 spare units all go below the
    // content, so its top is held at the view's top.
    if (excess > 0) {
        const float pivot = content->Pivot().y;
        contentMin_ -= excess * pivot;
        contentMax_ += excess * (1 - pivot);
    }
}

// The correction that brings the content back to the view's edge after a further move by `delta`;
// 0 when the view stays covered. With the view at 0 to 500, a content bottom at 50 gives -50.
// Relies on the bounds matching the content's current position.
float ScrollRect::CalculateOffset(float delta) const {
    if (movementType == MovementType::Unrestricted) return 0;
    const float min = contentMin_ + delta, max = contentMax_ + delta;
    if (min > viewMin_) return viewMin_ - min;
    if (max < viewMax_) return viewMax_ - max;
    return 0;
}

void ScrollRect::SetContentY(float y) {
    const glm::vec2 p = content->AnchoredPosition();
    if (std::abs(p.y - y) < 1e-4f) return;
    content->SetAnchoredPosition({p.x, y});
    // Callers go on to use CalculateOffset and the normalized position, which need the bounds at
    // the new place.
    UpdateBounds();
}

float ScrollRect::VerticalNormalizedPosition() {
    if (!content) return 0;
    UpdateBounds();
    const float contentSize = contentMax_ - contentMin_, viewSize = viewMax_ - viewMin_;
    // Nothing to scroll, and the division below would be by about zero, so report one of the two
    // ends.
    if (contentSize <= viewSize + 1e-4f) return viewMin_ > contentMin_ ? 1.f : 0.f;
    return (viewMin_ - contentMin_) / (contentSize - viewSize);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content) return;
    UpdateBounds();
    const float hidden = (contentMax_ - contentMin_) - (viewMax_ - viewMin_);
    // Value 1 shows the top and 0 the bottom. With the view at 0 to 500 and 800 high content, 300
    // units are hidden, so value 1 puts the content's bottom at -300.
    const float wantMin = viewMin_ - value * hidden;
    SetContentY(content->AnchoredPosition().y + wantMin - contentMin_);
    velocity = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = 0;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!content || !view || !IsActiveAndEnabled()) return;
    // From where the press began, so the content keeps up with the finger through the drag threshold.
    if (!view->ScreenPointToLocal(e.pressPosition, pointerStart_)) return;
    UpdateBounds();
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    glm::vec2 local;
    if (!View()->ScreenPointToLocal(e.position, local)) return;
    UpdateBounds();
    // Measured from the drag's start rather than added up per event, so rubber-banding in one
    // event does not distort the next.
    float y = contentStart_.y + (local.y - pointerStart_.y);
    // The bounds describe the current position, so pass only the difference to the wanted one.
    const float offset = CalculateOffset(y - content->AnchoredPosition().y);
    y += offset;
    // `y` is at the edge now; put back a shortened part of the overshoot. An offset of -100 in a
    // 500 high view leaves the content about 50 past the edge.
    if (movementType == MovementType::Elastic && offset != 0) y -= RubberDelta(offset, viewMax_ - viewMin_);
    SetContentY(y);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so LateUpdate can let the content coast on.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    // Disabled components receive no events, so OnEndDrag can't be counted on to clear this.
    dragging_ = false;
    velocity = 0;
}

void ScrollRect::LateUpdate() {
    if (!content || !View()) return;
    const float dt = Time::UnscaledDeltaTime();
    UpdateBounds();
    const float offset = CalculateOffset(0);
    if (!dragging_ && (offset != 0 || velocity != 0) && dt > 0) {
        float y = content->AnchoredPosition().y;
        if (movementType == MovementType::Elastic && offset != 0) {
            float speed = velocity;
            // `y + offset` is the resting place at the edge; the current velocity feeds the
            // spring, so a fling runs past the edge and returns smoothly.
            y = SmoothDamp(y, y + offset, speed, elasticity, dt);
            velocity = std::abs(speed) < 1 ? 0 : speed;
        } else if (inertia) {
            // The power of dt makes the decay independent of frame rate: two steps of 0.01 s slow
            // it as much as one of 0.02 s. The cut-off below ends a decay that would otherwise
            // linger.
            velocity *= std::pow(decelerationRate, dt);
            if (std::abs(velocity) < 1) velocity = 0;
            y += velocity * dt;
        } else {
            velocity = 0;
        }
        if (movementType == MovementType::Clamped) y += CalculateOffset(y - content->AnchoredPosition().y);
        SetContentY(y);
    }
    const float y = content->AnchoredPosition().y;
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        const float fresh = (y - prevY_) / dt;
        // Smooths the drag speed over several frames: at dt 0.02 it moves 20% of the way to the
        // fresh value. The cap at 1 prevents overshooting on long frames.
        velocity += (fresh - velocity) * std::min(1.f, dt * 10);
    }
    if (!hasPrev_ || y != prevY_) {
        const bool moved = hasPrev_;
        // Stored before raising the event, so a handler that moves the content is noticed next
        // frame. The first pass only records the position and raises nothing.
        prevY_ = y;
        hasPrev_ = true;
        if (moved) OnValueChanged.Raise(VerticalNormalizedPosition());
    }
}
