/*
 * Spins a blade about its pivot's local z and, for the moving kind, carries that same pivot around
 * a closed loop of points in a routine.
 */
#include "tube/Saw.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tube/PointPath.h"

void Saw::Update() {
    if (!pivot) return;
    rotation = pivot->LocalEulerAngles();
    // Derived from total time rather than added up, so frame rate does not affect the speed.
    pivot->SetLocalEulerAngles({rotation.x, rotation.y, -float(Time::TimeSinceStart() * spinSpeed)});
}

void MoveableSaw::StartMovement() {
    // Stopping first keeps two routines from moving one pivot.
    StopMovement();
    if (pivot && !points.empty()) movement = StartRoutine(Move());
}

void MoveableSaw::StopMovement() {
    if (movement) StopRoutine(movement);
}

Routine MoveableSaw::Move() {
    // Needs at least one point, which StartMovement checks.
    currentPointIndex = std::clamp(currentPointIndex, 0, int(points.size()) - 1);
    pivot->SetPosition(points[size_t(currentPointIndex)]->Position());
    for (;;) {
        if (StepTowards(*pivot, points[size_t(currentPointIndex)]->Position(), moveSpeed, Time::DeltaTime(),
                        0.001f))
            currentPointIndex = (currentPointIndex + 1) % int(points.size());
        co_await NextFrame{};
    }
}
