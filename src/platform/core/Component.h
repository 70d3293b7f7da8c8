// Component: behaviour attached to a GameObject. The engine calls the lifecycle; game code never does.
//
//   class Spinner : public Component {
//       void Update() override { transform().Rotate...; }
//   };
//   go->AddComponent<Spinner>();
//
// Lifecycle: OnCreate (first time the object is active after it was built), OnEnable, OnStart (once,
// at the start of the frame after it was first enabled, before its first FixedUpdate/Update), Update,
// LateUpdate, FixedUpdate, OnTriggerEnter/Stay, OnFocusLost, OnFocusGained, OnDisable, OnDestroy.
// Only the per-frame and trigger callbacks a type overrides are called (detected when the component is
// added). OnHierarchyChanged: its object or an ancestor was given another parent (enabled or not).
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>

class GameObject;
class Transform;
class Scene;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    Scene& scene() const;

    // A disabled component gets no callbacks but keeps its routines (only deactivating the object stops
    // them).
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // The type overrides OnTriggerEnter or OnTriggerStay: the physics world calls no other.
    bool ReceivesTriggers() const { return (phases_ & 8) != 0; } // Scene::PhaseTrigger

    // Routines: the first part runs at once; then they resume once per frame after Update.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle); // clears the handle
    void StopAllRoutines();

    // Lower runs earlier within each phase (input is -1000). Set in the constructor.
    int executionOrder = 0;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnFocusLost() {}
    virtual void OnFocusGained() {} // focused again, or back in the foreground
    virtual void OnDestroy() {}
    virtual void OnHierarchyChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;       // OnCreate ran
    bool started_ = false;       // OnStart ran
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable
    bool destroyQueued_ = false;
    bool inBuild_ = false;     // waits for the build scope to close
    uint8_t phases_ = 0;       // which per-frame callbacks the type overrides (Scene::Phase bits)
    bool listed_ = false;      // in the scene's per-frame lists (or waiting to join them)
    bool startQueued_ = false; // has entries in the scene's start queue
    uint64_t sequence_ = 0;    // creation order, breaks ties of executionOrder
};
