/*
 * Turns enable changes into lifecycle callbacks and ties routines to their owning component. The
 * scene does the activating and runs the routines; transform() and scene() need an attached
 * object.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
Scene& Component::scene() const {
    return gameObject_->scene();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy() && !destroyQueued_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored even when no callback may run yet, so IsActiveAndEnabled reflects it once
    // the object is active.
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || inBuild_ || destroyQueued_) return;
    if (enabled)
        scene().ActivateComponent(this);
    else if (enabledCalled_) {
        // Cleared before the callback, so code called from OnDisable already finds this enable
        // closed.
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->ActiveInHierarchy()) {
        Log::Warning("Routine not started: object '", gameObject_ ? gameObject_->Name() : std::string("?"),
                     "' is inactive");
        return {};
    }
    return scene().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle && gameObject_) scene().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    if (gameObject_) scene().Routines().StopAllOf(this);
}
