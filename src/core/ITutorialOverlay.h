// ITutorialOverlay: the first-run tutorial's overlay as the tutorial script drives it — a cover with
// a cut-out over one station or the HUD's back button, a tapping finger, a cutting finger and the
// speed-up caption. The overlay window implements it; the scene gives it to the level controller.
//
//   overlay->ShowCover();  overlay->ShowContainerMask();
//   overlay->ShowTapScreen({overlay->ContainerMaskScreenPosition(), 0});
//
// Cost: one virtual call each.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class ITutorialOverlay {
public:
    virtual ~ITutorialOverlay() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ShowCover() = 0;
    virtual void HideCover() = 0;
    virtual void ShowTubesMachineMask() = 0;
    virtual void HideTubesMachineMask() = 0;
    virtual void ShowBackButtonMask() = 0;
    virtual void HideBackButtonMask() = 0;
    virtual void ShowContainerMask() = 0;
    virtual void HideContainerMask() = 0;
    virtual void ShowSellAreaMask() = 0;
    virtual void HideSellAreaMask() = 0;
    // Where each station's cut-out sits on the screen.
    virtual glm::vec2 TubesMachinesMaskScreenPosition() const = 0;
    virtual glm::vec2 ContainerMaskScreenPosition() const = 0;
    virtual glm::vec2 SellAreaMaskScreenPosition() const = 0;
    virtual void ShowTapWorld(const glm::vec3& position) = 0;
    virtual void ShowTapScreen(const glm::vec3& position) = 0;
    virtual void HideTap() = 0;
    virtual void ShowCut() = 0;
    virtual void HideCut() = 0;
    virtual void ShowSpeedUpText() = 0;
    virtual void HideSpeedUpText() = 0;
};
