// ScrollRect: a vertical scroll view. Dragging moves `content` inside `viewport`; on release it
// glides on with inertia that decays by decelerationRate per second, and stays within the view
// (Clamped), springs back from beyond it (Elastic) or goes anywhere (Unrestricted).
//
//   ScrollRect* list = view->AddComponent<ScrollRect>();
//   list->content = itemsRect;                    // a child of the viewport, usually pivot (0.5, 1)
//   list->SetVerticalNormalizedPosition(1);       // 1 = top, 0 = bottom
//
// Content shorter than the viewport sticks to its pivot's side. Moves run in LateUpdate on unscaled
// time. Content is moved through its anchoredPosition (so it should be a direct child of the viewport,
// or at least share its scale). Cost: a handful of corner transforms per frame while it moves.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

#include <glm/vec2.hpp>

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr; // the own rect when empty
    MovementType movementType = MovementType::Clamped;
    float elasticity = 0.1f; // seconds to spring back (Elastic)
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    float velocity = 0;              // canvas units per second, along y
    Event<float> OnValueChanged;     // the normalised position after a move

    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    bool IsDragging() const { return dragging_; }
    void StopMovement() { velocity = 0; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    void UpdateBounds();
    float CalculateOffset(float delta) const;
    void SetContentY(float y);

    bool dragging_ = false;
    glm::vec2 pointerStart_{0}, contentStart_{0};
    float contentMin_ = 0, contentMax_ = 0, viewMin_ = 0, viewMax_ = 0;
    float prevY_ = 0;
    bool hasPrev_ = false;
};
