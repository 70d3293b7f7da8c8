/*
 * Spins an image and dims the screen while the game waits. OnWaiting opens the window; Open and
 * Close then switch the spinner tween and the dimmer together. The tween carries the rect
 * transform as its id, which is how Stop and a repeated Play find it.
 */
#include "ui/windows/LoadingWindow.h"

#include "core/VelorinManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/UI.h"

void LoadingWindow::Loader::Play() {
    if (!rectTransform) return;
    // Otherwise a second Play would leave two tweens turning the same image.
    Tweens::Kill(rectTransform);
    Ref<GameObject> spinner(rectTransform->gameObject());
    spinner->transform().SetLocalEulerAngles({0, 0, 0});
    // Through the angle, not the rotation: the shortest way from 0 to -360 degrees is no turn at all.
    Tweens::FromTo<float>(
        0, -360,
        [spinner](const float& z) {
            // The loop has no end of its own, so each step checks that the spinner still exists.
            if (spinner) spinner->transform().SetLocalEulerAngles({0, 0, z});
        },
        cycleDuraration)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .SetId(rectTransform);
}

void LoadingWindow::Loader::Stop() {
    if (rectTransform) Tweens::Kill(rectTransform);
}

void LoadingWindow::OnCreate() {
    Instance = this;
    waiting = VelorinManager::OnWaiting.Subscribe([this] { OpenAnimated(); });
    UIWindow::OnCreate();
}

void LoadingWindow::OnDestroy() {
    // Covers a window destroyed while open, when the endless tween is still running.
    loader.Stop();
    waiting.Disconnect();
    UIWindow::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

void LoadingWindow::Open() {
    loader.Play();
    if (UI::Instance) UI::Instance->ShowDimmer();
}

void LoadingWindow::Close() {
    loader.Stop();
    if (UI::Instance && UI::Instance->IsDimmed()) UI::Instance->HideDimmer();
}
