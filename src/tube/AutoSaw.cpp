/*
 * Moves a blade along a list of points and back in one endless routine, cutting after each
 * stretch. StartMovement needs the active flag, a saw and at least one point, and replaces a
 * running routine; the point index outlives it, so a restart resumes there.
 */
#include "tube/AutoSaw.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tube/PointPath.h"
#include "tube/Saw.h"
#include "tube/TubesMachine.h"

bool AutoSaw::IsReady() const {
    return isActive_ && gameObject()->ActiveSelf();
}

void AutoSaw::SetHeight(float y) {
    glm::vec3 p = transform().LocalPosition();
    p.y = y;
    transform().SetLocalPosition(p);
}

void AutoSaw::Show() {
    gameObject()->SetActive(true);
}

void AutoSaw::Hide() {
    gameObject()->SetActive(false);
    // Makes the next start begin at the first point; the direction is kept.
    currentPointIndex = 0;
}

void AutoSaw::StartMovement() {
    if (!isActive_) return;
    StopMovement();
    if (saw && !points.empty()) movement = StartRoutine(Move());
}

void AutoSaw::StopMovement() {
    if (movement) StopRoutine(movement);
}

Routine AutoSaw::Move() {
    Transform& blade = saw->transform();
    const int count = int(points.size());
    currentPointIndex = std::clamp(currentPointIndex, 0, count - 1);
    blade.SetPosition(points[size_t(currentPointIndex)]->Position());
    for (;;) {
        // Taken before the blade moves, so the cut spans the whole stretch however many frames it
        // takes.
        const glm::vec3 from = blade.Position();
        const glm::vec3 to = points[size_t(currentPointIndex)]->Position();
        while (!StepTowards(blade, to, moveSpeed, Time::DeltaTime(), 0.01f))
            co_await NextFrame{};
        if (tubesMachine) tubesMachine->PerformWorldCut(from, to);
        OnCutPerformed.Raise(from, to);
        if (isForward) {
            if (++currentPointIndex == count) {
                // With 3 points the index goes 0, 1, 2, then 3 is pulled back to 2: after the
                // pause the end point is the target once more, before the way back.
                currentPointIndex = count - 1;
                isForward = false;
                co_await WaitSeconds{delay};
            }
        } else if (--currentPointIndex < 0) {
            currentPointIndex = 0;
            isForward = true;
            co_await WaitSeconds{delay};
        }
    }
}
