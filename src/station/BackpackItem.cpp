/*
 * Carries an object between parents and moves it to a target pose. PickUp and Drop switch the
 * parent and IsPicked and raise the events, while both kinds of move go through Move, which first
 * settles the earlier callback and then either snaps or starts the DoMoveCor coroutine. One
 * callback slot serves successive moves, so RunPendingCallback has to come before a new callback
 * is stored.
 */
#include "station/BackpackItem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "util/MathParabola.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {

// Normalised linear interpolation the short way round.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would go the long way, so one end is flipped.
    if (glm::dot(from, to) < 0.f) to = -to;
    return glm::normalize(from * (1.f - t) + to * t);
}

// Compared with a squared length: a scale vector shorter than about 0.00001 counts as zero.
constexpr float kZeroScaleSqr = 9.99999944e-11f;

} // namespace

glm::vec3 BackpackItem::Position() const {
    return transform().Position();
}

bool BackpackItem::IsMoving() const {
    // Asks the scheduler, because a handle that is set does not mean the move is still going.
    return scene().Routines().IsRunning(moveRoutine);
}

void BackpackItem::PickUp(Transform* parent, const glm::vec3& targetLocalPosition, float time,
                          const glm::vec3& scale, bool forcePick, bool parabola, Callback callback) {
    // With forcePick a held item changes carrier directly: IsPicked stays true and OnDropped is
    // not raised.
    if (!forcePick && IsPicked) return;
    IsPicked = true;
    // Re-parented before the move, since the target and the start pose are both read in the new
    // parent's space.
    transform().SetParent(parent, true);
    OnPicked.Raise(this);
    MoveLocal(targetLocalPosition, time, scale, parabola, std::move(callback));
}

void BackpackItem::Drop() {
    if (!IsPicked) return;
    // Comes first so that the pending callback still finds the item picked and under its carrier.
    StopMovement();
    IsPicked = false;
    transform().SetParent(nullptr, true);
    OnDropped.Raise(this);
}

void BackpackItem::DestroyItem() {
    scene().Destroy(gameObject());
}

void BackpackItem::RunPendingCallback() {
    // Cleared before the call: the callback may start the next move of this item.
    if (Callback cb = std::exchange(moveCallback, nullptr)) cb(this);
}

void BackpackItem::StopMovement() {
    RunPendingCallback();
    // Read after the callback, so a move started by the callback is stopped too.
    if (moveRoutine) {
        RoutineHandle h = moveRoutine;
        StopRoutine(h);
    }
}

void BackpackItem::MoveLocal(const glm::vec3& target, float time, const glm::vec3& scale, bool parabola,
                             Callback callback) {
    Move(true, target, time, scale, parabola, std::move(callback));
}

void BackpackItem::MoveWorld(const glm::vec3& target, float time, const glm::vec3& scale, bool parabola,
                             Callback callback) {
    Move(false, target, time, scale, parabola, std::move(callback));
}

void BackpackItem::Move(bool local, const glm::vec3& target, float time, const glm::vec3& scale,
                        bool parabola, Callback callback) {
    // A replaced move reports completion now, with the item where it is.
    RunPendingCallback();
    moveCallback = std::move(callback);
    if (time <= 0.f) {
        SnapTo(local, target);
        return;
    }
    // Two routines writing the same transform would fight over the pose, so the old one ends
    // before the new one starts.
    if (moveRoutine) StopRoutine(moveRoutine);
    // An inactive object runs no routines (as after a finished count on a hidden view): it arrives now.
    if (!gameObject()->ActiveInHierarchy()) {
        SnapTo(local, target);
        // No steps will blend the scale here, so the final one is set at once.
        if (glm::dot(scale, scale) >= kZeroScaleSqr) transform().SetLocalScale(scale);
        RunPendingCallback();
        return;
    }
    moveRoutine = StartRoutine(DoMoveCor(local, target, time, parabola, scale));
}

void BackpackItem::SnapTo(bool local, const glm::vec3& target) {
    if (local) {
        transform().SetLocalPosition(target);
        transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    } else {
        transform().SetPosition(target);
        transform().SetRotation(glm::quat(1, 0, 0, 0));
    }
}

Routine BackpackItem::DoMoveCor(bool local, glm::vec3 target, float time, bool parabola, glm::vec3 scale) {
    Transform& t = transform();
    // The start pose is captured once and each step blends from it, so rounding errors do not
    // build up over the frames.
    const glm::vec3 startPosition = local ? t.LocalPosition() : t.Position();
    const glm::quat startRotation = local ? t.LocalRotation() : t.Rotation();
    const glm::vec3 startScale = t.LocalScale();
    const bool scales = glm::dot(scale, scale) >= kZeroScaleSqr;
    const float height = local ? LocalArcHeight : WorldArcHeight;
    float elapsed = 0.f;
    for (;;) {
        // The pose is final on the step after elapsed passes time: the callback comes a frame later.
        if (elapsed > time) {
            RunPendingCallback();
            co_return;
        }
        elapsed += Time::DeltaTime();
        // Move lets only times above zero reach this division. With time 0.5 and frames of 0.2, k
        // goes 0.4, 0.8, 1; the clamp stops the third step overshooting, and the fourth runs the
        // callback.
        const float k = std::clamp(elapsed / time, 0.f, 1.f);
        const glm::vec3 p = parabola ? MathParabola::Parabola(startPosition, target, height, k)
                                     : startPosition + (target - startPosition) * k;
        const glm::quat r = Nlerp(startRotation, glm::quat(1, 0, 0, 0), k);
        if (local) {
            t.SetLocalPosition(p);
            t.SetLocalRotation(r);
        } else {
            t.SetPosition(p);
            t.SetRotation(r);
        }
        if (scales) t.SetLocalScale(startScale + (scale - startScale) * k);
        co_await NextFrame{};
    }
}
