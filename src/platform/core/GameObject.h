// GameObject: a named node of the scene with a Transform, tag, layer, active flag and components.
//
//   GameObject* go = scene.CreateObject("Nozzle", &parent->transform());
//   auto* ex = go->AddComponent<Extruder>();
//   go->SetActive(false);              // OnDisable on its components and active children, routines stop
//   scene.Destroy(go);                 // at the end of the frame
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class Scene;

// Owns its components and holds its transform by value; the scene is a plain pointer that must
// stay valid while the object is in use. Being active takes both the object's own flag and an
// active parent.
class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroyQueued_; }

    template <class T, class... A> T* AddComponent(A&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // Unlike the GetComponent family, this list still includes components queued for destruction.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Transform;
    friend class Scene;
    Component* AttachComponent(std::unique_ptr<Component> c, uint8_t phases);
    void OnParentChanged();
    void NotifyHierarchyChanged();
    void RefreshActiveInHierarchy();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true, so the first refresh of an active object
    // finds a change and activates its components.
    bool activeInHierarchy_ = false; // set once the object is attached to the scene
    bool destroyQueued_ = false;
    Transform transform_;
    // Declared after transform_, so it is destroyed first and component destructors run while the
    // transform still exists.
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- template implementation ----

namespace detail {
// A pointer to an inherited member has the type of the class that declares it, so &T::Update is a
// Component member pointer unless T or a class in between overrides it. Each override found sets
// its bit: a type with Update and FixedUpdate gives 1 | 4 = 5.
template <class T> constexpr uint8_t PhasesOf() {
    uint8_t p = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) p |= 1;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) p |= 2;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) p |= 4;
    // Either trigger callback sets this one bit, which Component::ReceivesTriggers tests.
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>)
        p |= 8;
    return p;
}
} // namespace detail

// The phase bits are worked out here, where T is known; AttachComponent sees just a Component. T's
// constructor runs before the owner is set, so gameObject() is still null inside it.
template <class T, class... A> T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(
        AttachComponent(std::make_unique<T>(std::forward<A>(args)...), detail::PhasesOf<T>()));
}

// Returns the first match in the order of adding, skipping components queued for destruction; null
// when there is none.
template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = CastTo<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = CastTo<T>(c.get())) out.push_back(t);
    return out;
}

// Appends this object's matches before its children's. The early return drops the whole branch,
// since being active requires an active parent.
template <class T> void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = CastTo<T>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.Children())
        ch->gameObject()->CollectInChildren(out, includeInactive);
}

// Searches depth first, so a match deep under the first child beats one directly on the second
// child.
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.Children())
        if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

// Starts at this object, so its own component wins over an ancestor's; the active state is not
// checked.
template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}
