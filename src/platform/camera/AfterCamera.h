// AfterCamera: a per-frame pass for components that must see the frame's final camera pose —
// billboards turned to the camera, UI glued to world objects. It runs after LateUpdate, once the
// view system has placed the camera (even mid-blend), and before UI layout.
//
//   class Billboard : public AfterCameraComponent {
//       void AfterCamera() override { transform().LookAt(Camera::Main()->transform().Position()); }
//   };
//
// A subclass that overrides OnEnable or OnDisable calls this class's too. Components run in the
// order they were enabled. Cost per frame: one virtual call per enabled component.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <vector>

class AfterCameraComponent : public Component {
public:
    virtual void AfterCamera() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class AfterCameraSystem : public SceneSystem {
public:
    static constexpr int kOrder = 0; // after VirtualViewSystem (-100), before CanvasSystem (100)
    AfterCameraSystem() { order = kOrder; }
    static AfterCameraSystem& Of(Scene& scene);

    void AfterLateUpdate() override;
    void Add(AfterCameraComponent& c);
    void Remove(AfterCameraComponent& c);

private:
    std::vector<AfterCameraComponent*> components_; // null where one left during the pass
    bool running_ = false;
};
