// What the props and saws that travel a loop of points share: one step that moves by the unit
// direction towards the target times speed × frame time, not clamped to the distance left (a step
// longer than twice the arrival radius can swing around a point for good), and the loop around it.
//
//   class MoveableSaw : public PointTraveller<Saw> { Transform* Moved() const override { return pivot; } };
#pragma once

#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

#include <vector>

#include <glm/geometric.hpp>

// True when `moved` is within sqrt(arriveSq) of `to` (and did not move).
inline bool StepTowards(Transform& moved, glm::vec3 to, float speed, float dt, float arriveSq) {
    const glm::vec3 d = to - moved.Position();
    const float d2 = glm::dot(d, d);
    if (!(d2 > arriveSq)) return true;
    moved.SetPosition(moved.Position() + d / std::sqrt(d2) * speed * dt);
    return false;
}

// After `delay` seconds, puts `moved` on the point at `index` (clamped), then every frame one step
// towards that point, on to the next (round the loop) once within reach. `points` is not empty.
Routine TravelPoints(Transform& moved, const std::vector<Transform*>& points, const float& speed, int& index,
                     float delay);

// Travels from its first frame; the base is Component or one of its kinds.
template <class Base> class PointTraveller : public Base {
public:
    std::vector<Transform*> points;
    float moveSpeed = 300;
    float delay = 0; // seconds before the first move
    RoutineHandle movement;
    int currentPointIndex = 0;

    void StartMovement() {
        StopMovement();
        Transform* moved = Moved();
        if (moved && !points.empty())
            movement = this->StartRoutine(TravelPoints(*moved, points, moveSpeed, currentPointIndex, delay));
    }
    void StopMovement() {
        if (movement) this->StopRoutine(movement);
    }
    void OnStart() override { StartMovement(); }

protected:
    virtual Transform* Moved() const = 0;
};
