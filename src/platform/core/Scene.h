// Scene: owns the game objects, runs the frame loop, and hosts the engine's systems.
//
//   Scene scene;
//   GameObject* go = scene.CreateObject("Level");
//   scene.Tick(1 / 60.f);   // start pass, fixed steps, Update, routines, tweens, LateUpdate, systems
//   ... render ...
//   scene.EndFrame();       // deferred destruction
//
// Building: inside a BuildScope (templates, scene data), OnCreate/OnEnable of new components wait
// until the outermost scope closes, so builders can set fields and add siblings first.
// Cost per frame: one virtual call per component that overrides a per-frame callback.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An engine service stepped by the frame loop (physics, rope, UI layout...).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void FixedStep(float /*dt*/) {} // after FixedUpdate, in system order
    virtual void AfterLateUpdate() {}       // after LateUpdate (layout)
    virtual void OnObjectDestroyed(GameObject&) {}
    int order = 0; // lower steps first
};

// A template is a builder: it fills a fresh root object with children and components.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the frame loop runs now (the last one constructed and not yet destroyed).
    static Scene* Current();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    void Destroy(GameObject* go);       // at the end of the frame, with its children
    void Destroy(Component* component); // at the end of the frame
    void DestroyImmediate(GameObject* go);

    class BuildScope {
    public:
        explicit BuildScope(Scene& s);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;

    private:
        Scene& s_;
    };

    // Frame loop.
    void Tick(float unscaledDt);
    void EndFrame();
    void NotifyFocusLost();   // OnFocusLost on every active component
    void NotifyFocusGained(); // OnFocusGained on every active component
    // Whether its frames are drawn (true unless told): without a window, systems skip the work that
    // only feeds the renderer.
    void SetDrawn(bool drawn) { drawn_ = drawn; }
    bool IsDrawn() const { return drawn_; }

    // Systems.
    template <class T> T* AddSystem(std::unique_ptr<T> s);
    template <class T> T* GetSystem() const;

    RoutineRunner& Routines() { return routines_; }

    // Queries (linear scans: for set-up, not per frame).
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* Find(std::string_view name) const; // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> Roots() const;
    size_t ObjectCount() const { return objects_.size(); }

private:
    void ForEachLiveComponent(const std::function<void(Component&)>& call);
    friend class GameObject;
    friend class Component;
    enum Phase : uint8_t { PhaseUpdate = 1, PhaseLate = 2, PhaseFixed = 4, PhaseTrigger = 8 };

    void ComponentAdded(Component* c);
    void ActivateComponent(Component* c);   // OnCreate if needed, OnEnable, join lists
    void DeactivateComponent(Component* c); // OnDisable, stop routines
    void RunStartPass();
    void RunPhase(std::vector<Component*>& list, void (Component::*fn)());
    void MergePending();
    void CollectDestroy(GameObject* go, std::vector<GameObject*>& out);
    void DestroyNow(std::vector<GameObject*>& gos);
    void DropDestroyedFromLists();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> update_, late_, fixed_, pending_, startQueue_;
    // The start queue's first startParked_ entries could not start in the last pass, and none of their
    // components has been enabled since unless startWoken_: a pass may pass over them.
    size_t startParked_ = 0;
    bool startWoken_ = false;
    bool startQueueHasDead_ = false; // a component with start entries has been destroyed
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Component*> buildQueue_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    RoutineRunner routines_;
    int buildDepth_ = 0;
    uint64_t sequence_ = 0;
    double fixedAccumulator_ = 0;
    Scene* previous_ = nullptr;
    bool drawn_ = true;
};

template <class T> T* Scene::AddSystem(std::unique_ptr<T> s) {
    T* raw = s.get();
    systems_.push_back(std::move(s));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
    return raw;
}

template <class T> T* Scene::GetSystem() const {
    for (auto& s : systems_)
        if (auto* t = CastTo<T>(s.get())) return t;
    return nullptr;
}

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto& go : objects_) {
        if (go->destroyQueued_ || (!includeInactive && !go->ActiveInHierarchy())) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& go : objects_) {
        if (go->destroyQueued_ || (!includeInactive && !go->ActiveInHierarchy())) continue;
        for (T* t : go->GetComponents<T>())
            out.push_back(t);
    }
    return out;
}
