/*
 * Drives the tutorial overlay by switching scene objects on and off and fading the cover. Creation
 * leaves the window inactive, its cut-outs off and the plain cover chosen. Show then only
 * activates the window, so the cover stays at alpha 0 until ShowCover fades it in. The mask
 * methods go through SetMask, which picks between the plain cover and the cut-outs, while the
 * position getters give callers a place to put the finger. Unassigned scene pointers are skipped,
 * so a scene may leave such parts out.
 */
#include "ui/windows/TutorialWindow.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/widgets/CanvasPoint.h"
#include "ui/windows/TutorialView.h"

namespace {
// A mask that is not assigned reads as (0, 0), which a caller cannot tell from a mask that really
// sits there.
glm::vec2 LocalOf(const RectTransform* rt) {
    return rt ? glm::vec2(rt->transform().LocalPosition()) : glm::vec2(0);
}
// A null mask counts as not shown, so an unassigned cut-out cannot keep the plain cover switched
// off.
bool Shown(const RectTransform* rt) {
    return rt && rt->gameObject()->ActiveSelf();
}
} // namespace

void TutorialWindow::OnCreate() {
    Hide();
    HideTubesMachineMask();
    HideBackButtonMask();
    HideContainerMask();
    HideSellAreaMask();
    if (tutorialViewTap) tutorialViewTap->HideNow();
    if (tutorialViewCut) tutorialViewCut->HideNow();
    if (tutorialViewPull) tutorialViewPull->HideNow();
    HideSpeedUpText();
}

void TutorialWindow::OnDestroy() {
    Tweens::Kill(this);
}

glm::vec2 TutorialWindow::TubesMachinesMaskScreenPosition() const {
    return LocalOf(tubesMachineMask);
}
glm::vec2 TutorialWindow::ContainerMaskScreenPosition() const {
    return LocalOf(containerMask);
}
glm::vec2 TutorialWindow::SellAreaMaskScreenPosition() const {
    return LocalOf(sellAreaMask);
}

void TutorialWindow::Show() {
    gameObject()->SetActive(true);
}

void TutorialWindow::Hide() {
    if (coverCanvasGroup) coverCanvasGroup->alpha = 0;
    gameObject()->SetActive(false);
}

void TutorialWindow::ShowCover() {
    if (!coverCanvasGroup) return;
    GameObject* cover = coverCanvasGroup->gameObject();
    if (!cover->ActiveSelf()) cover->SetActive(true);
    // Both fades use this window as tween id, so killing by that id ends a running fade-out before
    // the new one starts. Otherwise two tweens would write the same alpha, and the fade-out's
    // completion could deactivate the cover that was just shown.
    Tweens::Kill(this);
    UiTweens::Fade(coverCanvasGroup, 1, 0.3f).SetId(this);
}

void TutorialWindow::HideCover() {
    if (!coverCanvasGroup) return;
    Tweens::Kill(this);
    // The completion runs up to 0.3 s later, so it holds a Ref and tests it instead of keeping a
    // raw pointer to the cover object.
    Ref<GameObject> cover(coverCanvasGroup->gameObject());
    UiTweens::Fade(coverCanvasGroup, 0, 0.3f).SetId(this).OnComplete([cover] {
        if (cover) cover->SetActive(false);
    });
}

// The mask is switched before the four are tested, so the test sees the new state. With the tubes
// and container masks on, hiding the tubes mask leaves the plain cover off; hiding the container
// mask as well turns it on.
void TutorialWindow::SetMask(RectTransform* mask, bool shown) {
    if (mask) mask->gameObject()->SetActive(shown);
    if (!plainCover) return;
    const bool anyHole =
        Shown(tubesMachineMask) || Shown(backButtonMask) || Shown(containerMask) || Shown(sellAreaMask);
    plainCover->gameObject()->SetActive(!anyHole);
}

void TutorialWindow::ShowTubesMachineMask() {
    SetMask(tubesMachineMask, true);
}
void TutorialWindow::HideTubesMachineMask() {
    SetMask(tubesMachineMask, false);
}
void TutorialWindow::ShowBackButtonMask() {
    SetMask(backButtonMask, true);
}
void TutorialWindow::HideBackButtonMask() {
    SetMask(backButtonMask, false);
}
void TutorialWindow::ShowContainerMask() {
    SetMask(containerMask, true);
}
void TutorialWindow::HideContainerMask() {
    SetMask(containerMask, false);
}
void TutorialWindow::ShowSellAreaMask() {
    SetMask(sellAreaMask, true);
}
void TutorialWindow::HideSellAreaMask() {
    SetMask(sellAreaMask, false);
}

void TutorialWindow::ShowTapWorld(const glm::vec3& position) {
    if (!tutorialViewTap) return;
    // The tap view sits directly in the overlay, which covers the canvas around its pivot.
    const glm::vec2 p = CanvasPoint::FromWorld(position);
    tutorialViewTap->transform().SetLocalPosition({p.x, p.y, 0});
    tutorialViewTap->Show();
}

// The position is written as a local position with no conversion, unlike in ShowTapWorld. Values
// from the mask position getters are local positions too and fit here directly.
void TutorialWindow::ShowTapScreen(const glm::vec3& position) {
    if (!tutorialViewTap) return;
    tutorialViewTap->transform().SetLocalPosition(position);
    tutorialViewTap->Show();
}

void TutorialWindow::HideTap() {
    if (tutorialViewTap) tutorialViewTap->Hide();
}

void TutorialWindow::ShowCut() {
    if (tutorialViewCut) tutorialViewCut->Show();
}
void TutorialWindow::HideCut() {
    if (tutorialViewCut) tutorialViewCut->Hide();
}

void TutorialWindow::ShowPullWorld(const glm::vec3& from, const glm::vec3& to) {
    if (!tutorialViewPull || tutorialViewPull->points.size() < 2) return;
    const glm::vec2 a = CanvasPoint::FromWorld(from), b = CanvasPoint::FromWorld(to);
    tutorialViewPull->points.front()->SetLocalPosition({a.x, a.y, 0});
    tutorialViewPull->points.back()->SetLocalPosition({b.x, b.y, 0});
    tutorialViewPull->Initialize();
    tutorialViewPull->Show();
    tutorialViewPull->Play();
}
void TutorialWindow::HidePull() {
    if (tutorialViewPull) tutorialViewPull->Hide();
}

glm::vec2 TutorialWindow::ScreenToLocal(glm::vec2 screen) const {
    glm::vec2 local{0};
    if (const auto* rt = gameObject()->GetComponent<RectTransform>()) rt->ScreenPointToLocal(screen, local);
    return local;
}

void TutorialWindow::ShowSpeedUpText() {
    if (speedUpText) speedUpText->gameObject()->SetActive(true);
}
void TutorialWindow::HideSpeedUpText() {
    if (speedUpText) speedUpText->gameObject()->SetActive(false);
}
