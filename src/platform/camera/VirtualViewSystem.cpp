/*
 * Chooses the winning view each frame and writes its pose to the driven camera, either directly or
 * eased from a saved starting pose. AfterLateUpdate first settles which camera is driven, then
 * lets SwitchTo record a change of live view, and only then moves the camera. Views are held as
 * plain pointers, so they must unregister before they die.
 */
#include "platform/camera/VirtualViewSystem.h"

#include "platform/camera/VirtualView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <memory>

namespace {

bool Outranks(const VirtualView& a, const VirtualView& b) {
    if (a.Priority() != b.Priority()) return a.Priority() > b.Priority();
    return a.Stamp() > b.Stamp();
}

CameraPose PoseOf(const Camera& cam) {
    return {cam.transform().Position(), cam.transform().Rotation(), cam.fieldOfView};
}

void Apply(Camera& cam, const CameraPose& pose) {
    cam.transform().SetPosition(pose.position);
    cam.transform().SetRotation(pose.rotation);
    cam.fieldOfView = pose.fieldOfView;
}

} // namespace

VirtualViewSystem& VirtualViewSystem::Of(Scene& scene) {
    if (auto* s = scene.GetSystem<VirtualViewSystem>()) return *s;
    return *scene.AddSystem(std::make_unique<VirtualViewSystem>());
}

VirtualView* VirtualViewSystem::Live() const {
    VirtualView* best = nullptr;
    for (VirtualView* v : views_)
        if (!best || Outranks(*v, *best)) best = v;
    return best;
}

float VirtualViewSystem::BlendProgress() const {
    if (!blending_ || blendDuration_ <= 0.f) return 1.f;
    return std::clamp(blendElapsed_ / blendDuration_, 0.f, 1.f);
}

void VirtualViewSystem::Register(VirtualView& view) {
    if (std::find(views_.begin(), views_.end(), &view) == views_.end()) views_.push_back(&view);
}

void VirtualViewSystem::Unregister(VirtualView& view) {
    std::erase(views_, &view);
}

Camera* VirtualViewSystem::DrivenCamera() const {
    if (Camera* c = camera.Get()) return c;
    return Camera::Main();
}

void VirtualViewSystem::SwitchTo(VirtualView* live, Camera* cam) {
    VirtualView* previous = applied_.Get();
    applied_ = live;
    hasApplied_ = live != nullptr;
    blending_ = false;
    // placedCamera_ stays true while no view is live, so a view enabled later still blends from
    // where the camera was left; only a change of driven camera resets it and forces a cut.
    if (live && cam && placedCamera_ && blendTime > 0.f) {
        // Start from the camera as it stands, which is mid-way when an earlier blend is cut short.
        blendFrom_ = PoseOf(*cam);
        blendElapsed_ = 0.f;
        blendDuration_ = blendTime;
        blending_ = true;
    }
    OnLiveChanged.Raise(previous, live);
}

void VirtualViewSystem::AfterLateUpdate() {
    Camera* cam = DrivenCamera();
    if (cam != driven_.Get()) {
        // A new camera: its own lens is what views without one fall back to, and it is cut to.
        driven_ = cam;
        // Must be read before the first Apply, which overwrites the camera's field of view with
        // that of a view.
        if (cam) lensFallback_ = cam->fieldOfView;
        placedCamera_ = false;
        blending_ = false;
    }

    VirtualView* live = Live();
    // A destroyed live view reads as empty, so the flag notices its loss too.
    if (live != applied_.Get() || (!live && hasApplied_)) SwitchTo(live, cam);
    if (!live || !cam) return;

    // Read anew each frame, so a blend follows a view that is still moving.
    const CameraPose target = live->Pose(lensFallback_);
    if (!blending_) {
        Apply(*cam, target);
        placedCamera_ = true;
        return;
    }
    blendElapsed_ += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // blendDuration_ is above zero here because SwitchTo starts a blend only for a positive
    // blendTime. Time is added first, so with 0.5 s and a 0.1 s frame the switching frame already
    // shows t = 0.2.
    const float t = std::min(blendElapsed_ / blendDuration_, 1.f);
    Apply(*cam, CameraPose::Lerp(blendFrom_, target, Evaluate(blendEase, t)));
    placedCamera_ = true;
    if (t >= 1.f) blending_ = false;
}
