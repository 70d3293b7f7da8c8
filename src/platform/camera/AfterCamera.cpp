/*
 * Keeps a list of enabled components in a scene system and calls them after LateUpdate. Enabling a
 * component creates the system if the scene has none.
 */
#include "platform/camera/AfterCamera.h"

#include <algorithm>
#include <memory>

void AfterCameraComponent::OnEnable() {
    AfterCameraSystem::Of(scene()).Add(*this);
}

void AfterCameraComponent::OnDisable() {
    // Looks the system up without creating it, as there is nothing to leave when it is absent.
    if (auto* s = scene().GetSystem<AfterCameraSystem>()) s->Remove(*this);
}

AfterCameraSystem& AfterCameraSystem::Of(Scene& scene) {
    if (auto* s = scene.GetSystem<AfterCameraSystem>()) return *s;
    return *scene.AddSystem(std::make_unique<AfterCameraSystem>());
}

void AfterCameraSystem::Add(AfterCameraComponent& c) {
    if (std::find(components_.begin(), components_.end(), &c) == components_.end()) components_.push_back(&c);
}

void AfterCameraSystem::Remove(AfterCameraComponent& c) {
    auto it = std::find(components_.begin(), components_.end(), &c);
    if (it == components_.end()) return;
    // Erasing here would shift later entries under the running loop, skipping one and letting the
    // index pass the end.
    if (running_)
        *it = nullptr; // dropped once the pass is over
    else
        components_.erase(it);
}

void AfterCameraSystem::AfterLateUpdate() {
    running_ = true;
    // Components enabled during the pass wait for the next frame.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (AfterCameraComponent* c = components_[i]) c->AfterCamera();
    running_ = false;
    std::erase(components_, nullptr);
}
