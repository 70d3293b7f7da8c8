// TutorialWindow: the overlay the first-run tutorial drives — a darkening cover with cut-outs (over
// the tubes machine, the container, the sell area and the HUD's back button) that leave one thing
// visible and pressable, a tapping finger, a cutting finger and the speed-up caption.
//
//   UI::Instance->TutorialWindow->Show();
//   tw->ShowCover();  tw->ShowContainerMask();
//   tw->ShowTapScreen(tw->ContainerMaskScreenPosition());
//
// Each cut-out is a Mask whose child is a full-screen inverted-mask image (InvertedMaskUI): the cover
// is drawn, and blocks touches, everywhere but in the hole. `plainCover` darkens the screen while no
// cut-out is shown. The cover's fades have the overlay as tween id. Cost: a few draws while shown.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class CanvasGroup;
class RectTransform;
class Text;
class TutorialViewCut;
class TutorialViewTap;

class TutorialWindow : public Component {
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
    TutorialViewCut* tutorialViewPull = nullptr; // a pin's way out, placed over the scene
    Text* speedUpText = nullptr;

    glm::vec2 TubesMachinesMaskScreenPosition() const;
    glm::vec2 ContainerMaskScreenPosition() const;
    glm::vec2 SellAreaMaskScreenPosition() const;

    void Show();
    void Hide();
    void ShowCover();
    void HideCover();
    void ShowTubesMachineMask();
    void HideTubesMachineMask();
    void ShowBackButtonMask();
    void HideBackButtonMask();
    void ShowContainerMask();
    void HideContainerMask();
    void ShowSellAreaMask();
    void HideSellAreaMask();
    void ShowTapWorld(const glm::vec3& position);
    void ShowTapScreen(const glm::vec3& position);
    void HideTap();
    void ShowCut();
    void HideCut();
    // The pull hint from one world point to another (a pin's way out).
    void ShowPullWorld(const glm::vec3& from, const glm::vec3& to);
    void HidePull();
    // A screen point in the overlay's own space, where its hints are placed.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    void ShowSpeedUpText();
    void HideSpeedUpText();
    void ShowDescriptionPopup() {}
    void HideDescriptionPopup() {}

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetMask(RectTransform* mask, bool shown);
};
