// VirtualViewSystem: picks the live VirtualView and moves the main camera onto it. On a change of
// live view the camera blends from wherever it is (also from the middle of an earlier blend) to the
// live view, easing position, rotation and field of view; afterwards it stays on the live view.
//
//   auto& views = VirtualViewSystem::Of(scene);   // get or add; add it while building the scene
//   views.blendTime = 0.8f;
//   views.OnLiveChanged.Subscribe([](VirtualView* from, VirtualView* to) { ... });
//
// Runs after LateUpdate, so the views' and targets' final poses of the frame count, and before the
// other after-LateUpdate systems (UI layout), so they see this frame's camera.
// While a view is live it owns the camera's pose; with none live the camera is left alone.
// The very first live view is cut to (nothing to blend from); later switches blend.
// Cost per frame: a scan of the enabled views and one pose write.
#pragma once

#include "platform/camera/Camera.h"
#include "platform/camera/CameraPose.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/tween/Ease.h"

#include <vector>

class VirtualView;

class VirtualViewSystem : public SceneSystem {
public:
    float blendTime = 0.5f; // seconds; 0 cuts
    Ease blendEase = Ease::InOutSine;
    bool unscaledTime = false; // blend on real time instead of game time
    Ref<Camera> camera;        // the camera to drive; empty drives Camera::Main()

    // Raised after LateUpdate when the live view changes; either side may be null.
    Event<VirtualView*, VirtualView*> OnLiveChanged;

    VirtualViewSystem() { order = -100; }

    static VirtualViewSystem& Of(Scene& scene);

    // The view that wins now (highest priority, then latest stamp); null when none is enabled.
    VirtualView* Live() const;
    // The view the camera is on or blending to.
    VirtualView* Applied() const { return applied_.Get(); }
    bool IsBlending() const { return blending_; }
    float BlendProgress() const; // 0..1 of the running blend's time, 1 when none runs

    void AfterLateUpdate() override;

    // Views call these from OnEnable / OnDisable.
    void Register(VirtualView& view);
    void Unregister(VirtualView& view);

private:
    Camera* DrivenCamera() const;
    void SwitchTo(VirtualView* live, Camera* cam);

    std::vector<VirtualView*> views_;
    Ref<VirtualView> applied_;
    Ref<Camera> driven_;
    float lensFallback_ = 60.f; // the driven camera's own field of view
    bool hasApplied_ = false;
    bool placedCamera_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0.f, blendDuration_ = 0.f;
    CameraPose blendFrom_;
};
