/*
 * Enters a view into its scene's system while enabled and stamps it on each enable or raise, which
 * settles ties.
 */
#include "platform/camera/VirtualView.h"

#include "platform/camera/VirtualViewSystem.h"
#include "platform/core/GameObject.h"

namespace {
// Shared by the views of all scenes; the first stamp handed out is 1, so 0 means not yet stamped.
uint64_t gStampClock = 0;
} // namespace

void VirtualView::SetPriority(int priority) {
    const bool raised = priority > priority_;
    priority_ = priority;
    if (raised) Touch();
}

CameraPose VirtualView::Pose(float lensFallback) const {
    return {transform().Position(), transform().Rotation(), fieldOfView > 0.f ? fieldOfView : lensFallback};
}

void VirtualView::Touch() {
    stamp_ = ++gStampClock;
}

void VirtualView::OnEnable() {
    Touch();
    system_ = &VirtualViewSystem::Of(scene());
    system_->Register(*this);
}

void VirtualView::OnDisable() {
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}
