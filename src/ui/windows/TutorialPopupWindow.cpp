/*
 * Fades and scales the tutorial card in and out. Both directions go through StartMenuAnimation,
 * which activates the object, stops the animation in progress and starts one toward the given
 * alpha and scale. The close click is signed when the object is enabled and dropped by the click
 * itself or when the object is disabled.
 */
#include "ui/windows/TutorialPopupWindow.h"

#include "core/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/windows/UIWindow.h"

void TutorialPopupWindow::OnCreate() {
    Instance = this;
    // Connected on creation and not on enabling, because the object may be switched off below and
    // must still hear the tutorial finish.
    tutorialFinished = LevelController::OnTutorialFinished.Subscribe([this] { OpenAnimated(); });
    canvasGroup = gameObject()->GetComponent<CanvasGroup>();
    baseRect = gameObject()->GetComponent<RectTransform>();
    if (canvasGroup) canvasGroup->alpha = 0;
    if (closeOnStart) gameObject()->SetActive(false);
}

void TutorialPopupWindow::OnDestroy() {
    closeClick.Disconnect();
    tutorialFinished.Disconnect();
    if (Instance == this) Instance = nullptr;
}

void TutorialPopupWindow::OnEnable() {
    SignClose();
}

void TutorialPopupWindow::SignClose() {
    // Signing can happen twice in a row, from OnEnable and from a reopening, and must leave one
    // listener.
    closeClick.Disconnect();
    if (closeButton) closeClick = closeButton->onClicked.Subscribe([this] { OnCloseButtonClick(); });
}

void TutorialPopupWindow::OnDisable() {
    if (closeButton) closeButton->onClicked.Clear();
    closeClick.Disconnect();
}

void TutorialPopupWindow::OpenAnimated() {
    StartMenuAnimation(1, glm::vec3(1));
}

void TutorialPopupWindow::CloseAnimated() {
    // The card shrinks only to 90 percent of its size; it is the alpha of 0 that hides it.
    StartMenuAnimation(0, glm::vec3(0.9f));
}

void TutorialPopupWindow::StartMenuAnimation(float endAlpha, glm::vec3 endScale) {
    // Read before SetActive, after which the earlier state could no longer be told.
    const bool wasActive = gameObject()->ActiveSelf();
    gameObject()->SetActive(true); // signs the close listener when it was inactive
    // Opened again while closing: its close click was dropped, and the player needs it back.
    if (wasActive && endAlpha > 0) SignClose();
    // Two routines would pull the same alpha and scale toward different ends, so the old one stops
    // before the new one starts.
    StopMenuAnimation();
    menuAnimation =
        StartRoutine(MenuAnimation(gameObject(), canvasGroup, baseRect, animTime, endAlpha, endScale));
}

void TutorialPopupWindow::StopMenuAnimation() {
    StopRoutine(menuAnimation);
}

void TutorialPopupWindow::OnCloseButtonClick() {
    StartMenuAnimation(0, glm::vec3(0.9f));
    // With the listeners gone, a second click cannot restart the closing animation.
    if (closeButton) closeButton->onClicked.Clear();
    closeClick.Disconnect();
}
