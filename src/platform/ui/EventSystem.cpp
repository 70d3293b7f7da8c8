/*
 * Finds what lies under the pointer and sends pointer events to it. Each Update reads one pointer,
 * hit-tests it and takes the front-most hit through press, release, hover and drag. Objects are
 * remembered between frames as Refs, and Sync copies them into the event data before handlers see
 * it. Handlers run in the middle of these steps and may destroy objects or switch the system off,
 * which clears its state, so members are read again after a call. The hit test walks the canvases
 * as the draw list does, so what is hit matches draw order.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiGeometry.h"

#include <algorithm>

EventSystem* EventSystem::current_ = nullptr;

// ---- hit test ----

namespace {

struct MaskQuad {
    glm::vec3 c[4];
};

// Collects hits in draw order. The mask stack grows and shrinks with the recursion, so while an
// object is visited it holds just the masks around it.
struct HitWalk {
    glm::vec2 point;
    std::vector<GameObject*>* out;
    std::vector<MaskQuad>& masks; // enclosing masks, outermost first

    // The comparison affects only the innermost mask: NotEqual wants the point outside it, Always
    // ignores it, anything else wants it inside. Every outer mask must contain the point. With no
    // masks the answer is true.
    bool InsideMasks(CompareFunction comp) const {
        const size_t n = masks.size();
        for (size_t i = 0; i < n; ++i) {
            const bool inside = UiGeometry::QuadContains(masks[i].c, point);
            const bool innermost = i + 1 == n;
            if (innermost && comp == CompareFunction::NotEqual) {
                if (inside) return false;
            } else if (innermost && comp == CompareFunction::Always) {
                continue;
            } else if (!inside) {
                return false;
            }
        }
        return true;
    }

    void Visit(GameObject& go, const UiRect* parentRect, bool blocks) {
        RectTransform* rt = go.GetComponent<RectTransform>();
        UiRect rect{};
        bool pushes = false;
        if (rt) {
            const UiSiblings& s = rt->Siblings();
            rect = rt->RectIn(s.canvas ? nullptr : parentRect);
            // Once blocking is off it stays off further down, unless a group that ignores its
            // parents starts again from true.
            if (CanvasGroup* g = s.group; g && g->Enabled())
                blocks = (g->ignoreParentGroups ? true : blocks) && g->blocksRaycasts;
            Graphic* graphic = s.graphic;
            const bool target = blocks && graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled();
            pushes = s.mask && s.mask->IsActiveAndEnabled();
            if (target || pushes) {
                glm::vec3 quad[4];
                UiGeometry::Corners(go.transform().LocalToWorld(), rect, quad);
                if (target && UiGeometry::QuadContains(quad, point)) {
                    UiMaterial base;
                    // Asks the graphic for its comparison the same way the draw list does, so
                    // inverted masking applies to touches as well.
                    base.stencilComp = masks.empty() ? CompareFunction::Always : CompareFunction::Equal;
                    if (InsideMasks(graphic->GetModifiedMaterial(base).stencilComp)) out->push_back(&go);
                }
                // Pushed after the object's own test, so a mask's graphic is checked against outer
                // masks only, while its children are checked against it too.
                if (pushes) {
                    masks.push_back({});
                    std::copy(quad, quad + 4, masks.back().c);
                }
            }
        }
        const auto& children = go.transform().Children();
        for (size_t i = 0; i < children.size(); ++i) {
            GameObject& child = *children[i]->gameObject();
            if (child.ActiveInHierarchy()) Visit(child, rt ? &rect : nullptr, blocks);
        }
        if (pushes) masks.pop_back();
    }
};

} // namespace

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<GameObject*>& results) const {
    results.clear();
    Canvas::UpdateCanvasesIfDirty();
    const auto& canvases = Canvas::All();
    // Top-most canvas first; within one canvas the last drawn first.
    for (size_t k = canvases.size(); k-- > 0;) {
        Canvas* canvas = canvases[k];
        auto* raycaster = canvas->gameObject()->GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->IsActiveAndEnabled()) continue;
        // Each canvas appends in draw order and only its own part is reversed, which leaves the
        // hits of canvases in front ahead of it.
        const size_t first = results.size();
        static std::vector<MaskQuad> masks; // kept: no allocation per hit test
        masks.clear();
        HitWalk walk{screenPoint, &results, masks};
        walk.Visit(*canvas->gameObject(), nullptr, true);
        std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
    }
}

// ---- delivery ----

void EventSystem::OnCreate() {
    // The first system created stays current until it is destroyed; later ones do not replace it.
    if (!current_) current_ = this;
}

void EventSystem::OnDestroy() {
    if (current_ == this) current_ = nullptr;
}

void EventSystem::OnDisable() {
    ClearPointer();
}

// Forgets the pointer silently: no exit, up or end-drag is sent. With hasLast_ off, the next
// Update starts with zero delta.
void EventSystem::ClearPointer() {
    enter_.Reset();
    press_.Reset();
    rawPress_.Reset();
    drag_.Reset();
    hovered_.clear();
    dragging_ = eligibleForClick_ = pressed_ = false;
    hasLast_ = false;
    data_ = {};
}

// Copies the private state into the data handlers receive. Call it after changing that state and
// before delivering an event, or handlers see old values.
void EventSystem::Sync(GameObject* hit) {
    data_.pointerEnter = enter_.Get();
    data_.pointerPress = press_.Get();
    data_.rawPointerPress = rawPress_.Get();
    data_.pointerDrag = drag_.Get();
    data_.currentHit = hit;
    data_.dragging = dragging_;
    data_.eligibleForClick = eligibleForClick_;
}

void EventSystem::Update() {
    glm::vec2 position;
    int pointerId;
    bool down, up, touch;
    if (Input::TouchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        position = t.position;
        pointerId = t.fingerId;
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        touch = true;
    } else {
        position = glm::vec2(Input::MousePosition());
        pointerId = -1;
        down = Input::GetMouseButtonDown(0);
        up = Input::GetMouseButtonUp(0);
        touch = false;
    }
    // A change of pointer, such as mouse to finger, gives zero delta, because the distance between
    // the two is not movement.
    data_.delta = hasLast_ && pointerId == lastPointerId_ ? position - lastPosition_ : glm::vec2(0);
    data_.position = position;
    data_.pointerId = pointerId;
    hasLast_ = true;
    lastPointerId_ = pointerId;
    lastPosition_ = position;

    RaycastAll(position, hits_);
    GameObject* hit = hits_.empty() ? nullptr : hits_.front();
    data_.currentHit = hit;

    // Down and up seen in one frame are both handled, press first. The up branch returns before
    // Drag, so movement in the release frame sends no drag event.
    if (down) Press(hit);
    if (up) {
        Release(hit);
        EnterExit(touch ? nullptr : hit); // a lifted finger hovers nothing
        return;
    }
    EnterExit(hit);
    Drag();
}

void EventSystem::Press(GameObject* hit) {
    pressed_ = true;
    eligibleForClick_ = true;
    dragging_ = false;
    // Also keeps Drag, which runs later this frame, from acting on the movement that led up to the
    // press.
    data_.delta = {0, 0};
    data_.pressPosition = data_.position;
    // Enter is delivered before down, so a finger that lands on a button hovers it first.
    EnterExit(hit);
    Sync(hit);
    GameObject* target = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // If nothing handles the down event, the nearest click handler still becomes the pressed
    // object, so a widget that handles only clicks gets its click.
    if (!target) target = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    press_ = target;
    rawPress_ = hit;
    // Looked up separately from the press target, so the two can differ, as with a button inside a
    // scrolling list.
    drag_ = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    Sync(hit);
    if (GameObject* d = drag_.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

// Sends up, then click, then end-drag, and only then forgets the press. The up goes to the pressed
// object even if the pointer has left it.
void EventSystem::Release(GameObject* hit) {
    if (!pressed_) return;
    Sync(hit);
    if (GameObject* p = press_.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the release to resolve to the same handler that was pressed, and no drag to
    // have cancelled it. press_ is read again because the up handler may have changed it.
    if (GameObject* p = press_.Get(); p && p == clickHandler && eligibleForClick_)
        ExecuteEvents::Execute<IPointerClickHandler>(
            p, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    if (GameObject* d = drag_.Get(); d && dragging_)
        ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    press_.Reset();
    rawPress_.Reset();
    drag_.Reset();
    dragging_ = eligibleForClick_ = pressed_ = false;
    Sync(hit);
}

void EventSystem::Drag() {
    GameObject* d = drag_.Get();
    if (!pressed_ || !d || (data_.delta.x == 0 && data_.delta.y == 0)) return;
    if (!dragging_) {
        const glm::vec2 moved = data_.position - data_.pressPosition;
        // Squared lengths avoid a root. With threshold 10, a move of (6, 8) gives 100, which is
        // not below 100, so the drag begins.
        if (moved.x * moved.x + moved.y * moved.y < dragThreshold * dragThreshold) return;
        dragging_ = true;
        Sync(data_.currentHit);
        ExecuteEvents::Execute<IBeginDragHandler>(d, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    }
    // Dragging something else than what was pressed cancels the press.
    if (GameObject* p = press_.Get(); p && p != d) {
        // The pressed object gets its up event now, and clearing press_ keeps Release from sending
        // a second one. An object that is both pressed and dragged skips this and can still be
        // clicked.
        Sync(data_.currentHit);
        ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        eligibleForClick_ = false;
        press_.Reset();
        rawPress_.Reset();
    }
    // Read again because the handlers above may have switched the system off, which clears drag_.
    if ((d = drag_.Get())) {
        Sync(data_.currentHit);
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data_); });
    }
}

// Moves the hover from the old object to the new one. Going from C to D, both children of B, exits
// C and enters D; B and its parents hear nothing.
void EventSystem::EnterExit(GameObject* newEnter) {
    GameObject* old = enter_.Get();
    // Uses the hovered_ list here, since with the old object gone there is no parent chain to
    // climb. This also lets its surviving parents get their exit.
    if (!newEnter || !old) {
        // Leave everything that is still hovered.
        for (size_t i = 0; i < hovered_.size(); ++i)
            if (GameObject* h = hovered_[i].Get())
                ExecuteEvents::Execute<IPointerExitHandler>(
                    h, [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
        hovered_.clear();
        enter_.Reset();
        if (!newEnter) {
            Sync(data_.currentHit);
            return;
        }
        old = nullptr;
    }
    if (old == newEnter) return;

    // The nearest object that is a parent of (or is) both.
    GameObject* common = nullptr;
    if (old)
        for (Transform* t = &old->transform(); t && !common; t = t->Parent())
            if (newEnter->transform().IsChildOf(t)) common = t->gameObject();

    if (old) {
        // Exits run from the old object upwards and stop below the common parent; with none they
        // go on to the root.
        for (Transform* t = &old->transform(); t && t->gameObject() != common; t = t->Parent()) {
            GameObject* g = t->gameObject();
            Sync(data_.currentHit);
            ExecuteEvents::Execute<IPointerExitHandler>(
                g, [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
            // Drops entries whose object no longer exists along with the one just left.
            std::erase_if(hovered_, [g](const Ref<GameObject>& r) { return r.Get() == g || !r; });
        }
    }
    enter_ = newEnter;
    // Enters also run from the inside out, so the object itself hears before its parents.
    for (Transform* t = &newEnter->transform(); t && t->gameObject() != common; t = t->Parent()) {
        GameObject* g = t->gameObject();
        Sync(data_.currentHit);
        ExecuteEvents::Execute<IPointerEnterHandler>(
            g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data_); });
        hovered_.push_back(g);
    }
    Sync(data_.currentHit);
}
