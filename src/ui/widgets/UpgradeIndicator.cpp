/*
 * Animates the icon with two endless sequences, started on enable and cancelled on disable. Both
 * have the indicator as id, so one Kill stops the pair and StopShake can then restore the rest
 * pose.
 */
#include "ui/widgets/UpgradeIndicator.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiTweens.h"

void UpgradeIndicator::OnCreate() {
    // Taken once, at creation: a reading during a pulse would make the enlarged size the new rest
    // size.
    if (image) initialScale = image->LocalScale().x;
}

void UpgradeIndicator::OnDestroy() {
    Tweens::Kill(this);
}

void UpgradeIndicator::Show() {
    gameObject()->SetActive(true);
}

void UpgradeIndicator::Hide() {
    gameObject()->SetActive(false);
}

void UpgradeIndicator::StartShake() {
    Tweens::Kill(this);
    if (!image) return;
    GameObject* icon = image->gameObject();
    // With duration 1 the pulse is 2 x 0.5 s and the wobble 4 x 0.25 s; after the same 1 s
    // interval both loops last 2 s and stay in step.
    const float half = duration * 0.5f, quarter = duration * 0.25f;
    Tweens::Sequence()
        .SetId(this)
        .AppendInterval(1)
        .Append(UiTweens::Scale(icon, glm::vec3(initialScale * power), half))
        .Append(UiTweens::Scale(icon, glm::vec3(initialScale), half))
        .SetEase(Ease::InOutSine)
        .SetLoops(-1);
    // With power 2 the icon swings to 40, -30, 20 and back to 0 degrees.
    Tweens::Sequence()
        .SetId(this)
        .AppendInterval(1)
        .Append(UiTweens::LocalRotate(icon, {0, 0, power * 20}, quarter))
        .Append(UiTweens::LocalRotate(icon, {0, 0, power * -15}, quarter))
        .Append(UiTweens::LocalRotate(icon, {0, 0, power * 10}, quarter))
        .Append(UiTweens::LocalRotate(icon, {0, 0, 0}, quarter))
        .SetEase(Ease::InOutSine)
        .SetLoops(-1);
}

void UpgradeIndicator::StopShake() {
    Tweens::Kill(this);
    if (!image) return;
    image->SetLocalScale(glm::vec3(initialScale));
    image->SetLocalRotation(glm::quat(1, 0, 0, 0));
}
