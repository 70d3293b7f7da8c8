/*
 * Carries out the changes to a scene object that others must hear about: a new layer, an added
 * component, a flipped active flag or a new parent. The object's own fields are written before the
 * scene, the transform's watchers or the components are told. Activation and hierarchy news travel
 * down the child tree, each object's components before its children.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    transform_.NotifyWatchers(); // physics keeps colliders per layer
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : transform_.Children())
        c->gameObject()->SetLayerRecursively(layer);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, uint8_t phases) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->phases_ = phases;
    raw->sequence_ = ++scene_->sequence_;
    components_.push_back(std::move(c));
    // Comes last, so the scene receives a component that already has its owner, phase bits and
    // sequence number.
    scene_->ComponentAdded(raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    // Activity first, so OnHierarchyChanged already sees the active state under the new parent.
    RefreshActiveInHierarchy();
    NotifyHierarchyChanged();
}

void GameObject::NotifyHierarchyChanged() {
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->OnHierarchyChanged();
    for (Transform* ch : transform_.Children())
        ch->gameObject()->NotifyHierarchyChanged();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.Parent();
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks and the recursion, because children work out their own state
    // from this flag.
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now)
            scene_->ActivateComponent(c);
        else
            scene_->DeactivateComponent(c);
        if (activeInHierarchy_ != now) return; // a callback flipped it back; that call finished the job
    }
    auto children = transform_.Children();
    for (Transform* ch : children)
        ch->gameObject()->RefreshActiveInHierarchy();
}
