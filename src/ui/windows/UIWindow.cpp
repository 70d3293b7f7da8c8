/*
 * Runs the open and close sequences that windows share and keeps one window open at a time.
 * Opening sets isOpen and raises the static OnOpen, to which each window subscribes on creation;
 * the others that are open answer with CloseAnimated. The animated variants change state at once
 * and leave alpha, scale and the final deactivation to the MenuAnimation routine, while the
 * immediate ones stop that routine and write the end values themselves.
 */
#include "ui/windows/UIWindow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace {
// Ease-out-back with the usual overshoot; the caller clamps it, so the overshoot is cut off.
float OutBack(float x) {
    const float s = 1.70158f;
    const float u = x - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
}
} // namespace

void UIWindow::OnCreate() {
    canvasGroup = gameObject()->GetComponent<CanvasGroup>();
    baseRect = gameObject()->GetComponent<RectTransform>();
    if (!canvasGroup || !baseRect)
        Log::Warning("Window '", gameObject()->Name(),
                     "' needs a CanvasGroup and a RectTransform on its object; ",
                     "it opens and closes without fading or scaling");
    onOpenConnection = OnOpen.Subscribe([this](UIWindow* sender) {
        // The sender test keeps a window from closing itself, since isOpen is already true when it
        // raises the event.
        if (sender != this && isOpen) CloseAnimated();
    });
}

void UIWindow::OnStart() {
    // Either branch runs the full sequence, so with closeOnStart the RemoveEvents and Close
    // overrides are called on a window that was never opened and must cope with that.
    if (closeOnStart)
        CloseNow();
    else
        OpenNow();
}

void UIWindow::OnDestroy() {
    RemoveEvents();
    // The handler captures this, so it must not outlive the window.
    onOpenConnection.Disconnect();
}

void UIWindow::SetAlpha(float a) {
    if (canvasGroup) canvasGroup->alpha = a;
}
float UIWindow::Alpha() const {
    return canvasGroup ? canvasGroup->alpha : 1.f;
}
void UIWindow::SetScale(glm::vec3 s) {
    if (baseRect) baseRect->transform().SetLocalScale(s);
}
glm::vec3 UIWindow::Scale() const {
    return baseRect ? baseRect->transform().LocalScale() : glm::vec3(1);
}

void UIWindow::OpenNow() {
    gameObject()->SetActive(true);
    StopMenuAnimation();
    SetAlpha(1);
    SetScale(glm::vec3(1));
    SignEvents();
    isOpen = true;
    OnOpen.Raise(this);
    Open();
}

// Nothing here checks isOpen: opening an open window calls SignEvents and Open again, so overrides
// must bear repetition.
void UIWindow::OpenAnimated() {
    gameObject()->SetActive(true);
    StartMenuAnimation(1, glm::vec3(1));
    isOpen = true;
    OnOpen.Raise(this);
    SignEvents();
    Open();
}

void UIWindow::CloseNow() {
    StopMenuAnimation();
    SetAlpha(0);
    SetScale(glm::vec3(0.9f));
    gameObject()->SetActive(false);
    isOpen = false;
    RemoveEvents();
    Close();
}

void UIWindow::CloseAnimated() {
    StartMenuAnimation(0, glm::vec3(0.9f));
    isOpen = false;
    RemoveEvents();
    Close();
}

void UIWindow::StartMenuAnimation(float endAlpha, glm::vec3 endScale) {
    // Two routines would write the same alpha and scale, so the old one stops first. The new one
    // starts from the values it finds, and a window reopened halfway through closing continues
    // without a jump.
    StopMenuAnimation();
    menuAnimation =
        StartRoutine(MenuAnimation(gameObject(), canvasGroup, baseRect, animTime, endAlpha, endScale));
}

void UIWindow::StopMenuAnimation() {
    StopRoutine(menuAnimation);
}

Routine MenuAnimation(GameObject* owner, CanvasGroup* group, RectTransform* rect, float animTime,
                      float endAlpha, glm::vec3 endScale) {
    const auto alpha = [group] { return group ? group->alpha : 1.f; };
    const auto scale = [rect] { return rect ? rect->transform().LocalScale() : glm::vec3(1); };
    float elapsed = 0;
    const float startAlpha = alpha();
    const glm::vec3 startScale = scale();
    // Keeps the divisor above zero when animTime is 0 or negative.
    const float duration = std::max(animTime, 1e-6f);
    while (elapsed < duration) {
        elapsed += Time::UnscaledDeltaTime();
        // With animTime 0.3 and 0.06 s elapsed, the curve gives about 0.71, so an opening from
        // alpha 0 and scale 0.9 has reached alpha 0.71 and scale 0.97.
        const float t = std::clamp(OutBack(elapsed / duration), 0.f, 1.f);
        if (group) group->alpha = startAlpha + (endAlpha - startAlpha) * t;
        if (rect) rect->transform().SetLocalScale(startScale + (endScale - startScale) * t);
        // The clamped curve holds its end from about 37 % of animTime on: a window faded out by then
        // is gone, and must not take touches, unseen, for the rest of the time.
        if (t >= 1) break;
        co_await NextFrame{};
    }
    // Without a group there is no alpha to read, so the requested end alpha decides and the window
    // still deactivates on closing.
    if (group ? alpha() <= 0 : endAlpha <= 0) owner->SetActive(false);
}
