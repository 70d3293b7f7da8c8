// TutorialWindow: the overlay the first-run tutorial drives — a darkening cover with cut-outs (over
// the tubes machine, the container, the sell area and the HUD's back button) that leave one thing
// visible and pressable, a tapping finger, a cutting finger and the speed-up caption.
//
//   controller->tutorialOverlay->Show();   // the level controller, as an ITutorialOverlay
//   tw->ShowCover();  tw->ShowContainerMask();
//   tw->ShowTapScreen(tw->ContainerMaskScreenPosition());
//
// Each cut-out is a Mask whose child is a full-screen inverted-mask image (InvertedMaskUI): the cover
// is drawn, and blocks touches, everywhere but in the hole. `plainCover` darkens the screen while no
// cut-out is shown. The cover's fades have the overlay as tween id. Cost: a few draws while shown.
#pragma once

#include "core/ITutorialOverlay.h"
#include "platform/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class CanvasGroup;
class RectTransform;
class Text;
class TutorialViewCut;
class TutorialViewTap;

class TutorialWindow : public Component, public ITutorialOverlay {
public:
    // Scene data.
    CanvasGroup* coverCanvasGroup = nullptr;
    RectTransform* tubesMachineMask = nullptr;
    RectTransform* backButtonMask = nullptr;
    RectTransform* containerMask = nullptr;
    RectTransform* sellAreaMask = nullptr;
    RectTransform* plainCover = nullptr; // the cover without a hole
    TutorialViewTap* tutorialViewTap = nullptr;
    TutorialViewCut* tutorialViewCut = nullptr;
    Text* speedUpText = nullptr;

    glm::vec2 TubesMachinesMaskScreenPosition() const override;
    glm::vec2 ContainerMaskScreenPosition() const override;
    glm::vec2 SellAreaMaskScreenPosition() const override;

    void Show() override;
    void Hide() override;
    void ShowCover() override;
    void HideCover() override;
    void ShowTubesMachineMask() override;
    void HideTubesMachineMask() override;
    void ShowBackButtonMask() override;
    void HideBackButtonMask() override;
    void ShowContainerMask() override;
    void HideContainerMask() override;
    void ShowSellAreaMask() override;
    void HideSellAreaMask() override;
    void ShowTapWorld(const glm::vec3& position) override;
    void ShowTapScreen(const glm::vec3& position) override;
    void HideTap() override;
    void ShowCut() override;
    void HideCut() override;
    void ShowSpeedUpText() override;
    void HideSpeedUpText() override;
    void ShowDescriptionPopup() {}
    void HideDescriptionPopup() {}

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetMask(RectTransform* mask, bool shown);
};
