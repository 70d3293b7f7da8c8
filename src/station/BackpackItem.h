// BackpackItem: makes an object carriable. A carrier picks it up (re-parents it and flies it to a
// slot), moves it in local or world space on a line or an arc while its rotation settles to identity,
// and drops it again.
//
//   item->PickUp(&holder->transform(), slot, 0.5f, glm::vec3(0), false, true, nullptr);
//   item->MoveLocal(target, 0.3f, glm::vec3(0), true, [](BackpackItem* i) { ... });
//   item->Drop();                      // runs the pending callback, stops the move, detaches
//
// At most one move callback is pending: it runs one frame after the move reaches its pose, when the
// move is replaced by another, or when the movement is stopped. Cost: one routine per moving item.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class Transform;

class BackpackItem : public Component {
public:
    using Callback = std::function<void(BackpackItem*)>;

    static constexpr float LocalArcHeight = 1.f;
    static constexpr float WorldArcHeight = 2.f;

    int id = 0; // kind of item; items of one kind share it (scene data)

    static inline Event<BackpackItem*> OnPicked;
    static inline Event<BackpackItem*> OnDropped;

    int ID() const { return id; }
    glm::vec3 Position() const;
    bool IsPicked = false;

    // Takes the item into `parent` keeping its world pose, then MoveLocal. Ignored while picked unless
    // forcePick.
    void PickUp(Transform* parent, const glm::vec3& targetLocalPosition, float time, const glm::vec3& scale,
                bool forcePick, bool parabola, Callback callback);
    // Stops the movement and detaches the item to the scene root keeping its world pose.
    void Drop();
    void DestroyItem();
    // Runs the pending callback (even for a move that did not arrive), then ends the move.
    void StopMovement();

    // A zero `scale` leaves the scale alone. A `time` of zero or less snaps position and rotation and
    // leaves the new callback pending (a move still under way keeps running).
    void MoveLocal(const glm::vec3& targetLocalPosition, float time, const glm::vec3& scale, bool parabola,
                   Callback callback);
    void MoveWorld(const glm::vec3& targetWorldPosition, float time, const glm::vec3& scale, bool parabola,
                   Callback callback);

    bool IsMoving() const;

private:
    void Move(bool local, const glm::vec3& target, float time, const glm::vec3& scale, bool parabola,
              Callback callback);
    void SnapTo(bool local, const glm::vec3& target);
    void RunPendingCallback();
    Routine DoMoveCor(bool local, glm::vec3 target, float time, bool parabola, glm::vec3 scale);

    Callback moveCallback;
    RoutineHandle moveRoutine; // kept after the move ends
};
