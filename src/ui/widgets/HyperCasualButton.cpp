/*
 * Animates a button's scale and colours for its press and interactive states, and shakes its icon.
 * OnCreate captures the resting look that later tweens return to, so it has to run before them.
 * Press and state tweens carry the button itself as id and the shake carries iconRect, so Down, Up
 * and FailedUp can cut off the former without disturbing the shake.
 */
#include "ui/widgets/HyperCasualButton.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace {
// Without a sequence the tween is left to run on its own. Otherwise the first one opens a new step
// and the rest join it. The flag is cleared only when a tween is really added, so a missing
// baseRect or a null image doesn't upset the order.
void Add(SequenceRef* seq, TweenRef t, bool& first) {
    if (!seq) return;
    if (first)
        seq->Append(t);
    else
        seq->Join(t);
    first = false;
}
} // namespace

void HyperCasualButton::OnCreate() {
    if (baseRect) initialScale = baseRect->transform().LocalScale();
    if (iconRect) initialIconRotation = iconRect->transform().LocalRotation();
    initialColorsImages.clear();
    // A null image still gets an entry, white, so that an index means the same image in both
    // lists.
    for (Image* i : images)
        initialColorsImages.push_back(i ? i->color : glm::vec4(1));
    initialColorsTexts.clear();
    for (::Text* t : texts)
        initialColorsTexts.push_back(t ? t->color : glm::vec4(1));
}

void HyperCasualButton::OnEnable() {
    PlayIconShake();
}

void HyperCasualButton::OnDisable() {
    StopIconShakeNow();
}

void HyperCasualButton::OnDestroy() {
    Tweens::Kill(this);
    if (iconRect) Tweens::Kill(iconRect);
}

Sprite HyperCasualButton::FirstSprite() const {
    return !images.empty() && images[0] ? images[0]->sprite : Sprite{};
}

void HyperCasualButton::SetFirstSprite(const Sprite& sprite) {
    if (!images.empty() && images[0]) images[0]->sprite = sprite;
}

// Gives the captured colour of the first image, not the tint it shows while pressed or inactive.
glm::vec4 HyperCasualButton::Color() const {
    return initialColorsImages.empty() ? glm::vec4(1) : initialColorsImages[0];
}

void HyperCasualButton::TweenColors(bool toCaptured, glm::vec4 color, glm::vec4 textColor, float duration,
                                    SequenceRef* seq, bool& first) {
    for (size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        const glm::vec4 to = toCaptured && i < initialColorsImages.size() ? initialColorsImages[i] : color;
        Add(seq, UiTweens::Color(images[i], to, duration).SetId(this), first);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i]) continue;
        const glm::vec4 to = toCaptured && i < initialColorsTexts.size() ? initialColorsTexts[i] : textColor;
        Add(seq, UiTweens::Color(texts[i], to, duration).SetId(this), first);
    }
}

void HyperCasualButton::TweenScale(glm::vec3 to, float duration, SequenceRef* seq, bool& first) {
    if (!baseRect) return;
    Add(seq, UiTweens::Scale(baseRect->gameObject(), to, duration).SetId(this), first);
}

void HyperCasualButton::Down() {
    Tweens::Kill(this);
    bool first = true;
    // scale.x here and scale.y in Up are target scales in their own right, not factors of
    // initialScale.
    TweenScale(glm::vec3(scale.x), 0.2f, nullptr, first);
    TweenColors(false, pressedColor, pressedColor, 0.2f, nullptr, first);
}

// Pop and colours share the first 0.1 s, then the settle takes 0.2 s, so the whole release lasts
// 0.3 s.
void HyperCasualButton::Up() {
    Tweens::Kill(this);
    SequenceRef seq = Tweens::Sequence().SetId(this);
    bool first = true;
    TweenScale(glm::vec3(scale.y), 0.1f, &seq, first);
    TweenColors(true, {}, {}, 0.1f, &seq, first);
    first = true; // the settle comes after the pop
    TweenScale(initialScale, 0.2f, &seq, first);
}

// No sequence here: size and colours head back together, without the pop of Up.
void HyperCasualButton::FailedUp() {
    Tweens::Kill(this);
    bool first = true;
    TweenScale(initialScale, 0.2f, nullptr, first);
    TweenColors(true, {}, {}, 0.2f, nullptr, first);
}

void HyperCasualButton::ToInteractive() {
    isInteractive = true;
    bool first = true;
    TweenColors(true, {}, {}, 0.2f, nullptr, first);
}

void HyperCasualButton::ToNonInteractive() {
    isInteractive = false;
    bool first = true;
    TweenColors(false, inactiveColor, inactiveTextColor, 0.2f, nullptr, first);
}

void HyperCasualButton::PlayIconShake() {
    if (!shakeIcon || !iconRect) return;
    // Going back to the captured rotation keeps a shake that was cut off halfway from leaving its
    // tilt in the next one.
    iconRect->transform().SetLocalRotation(initialIconRotation);
    Tweens::Kill(iconRect);
    // Each round is a 1 s pause and a 0.5 s punch, so punches start 1.5 s apart.
    Tweens::Sequence()
        .SetId(iconRect)
        .AppendInterval(1)
        .Append(UiTweens::PunchRotation(iconRect->gameObject(), {0, 0, shakePower}, 0.5f, 7, 1))
        .SetLoops(-1);
}

void HyperCasualButton::StopIconShake() {
    if (!iconRect) return;
    Tweens::Kill(iconRect);
    UiTweens::LocalRotate(iconRect->gameObject(), {0, 0, 0}, 0.2f).SetId(iconRect);
}

// Leaves the icon at whatever angle the shake had reached, with no tween back; the next shake that
// PlayIconShake starts resets it.
void HyperCasualButton::StopIconShakeNow() {
    if (iconRect) Tweens::Kill(iconRect);
}

void HyperCasualButton::Activate() {
    PlayIconShake();
    ToInteractive();
}

void HyperCasualButton::Deactivate() {
    StopIconShake();
    ToNonInteractive();
}

void HyperCasualButton::ShowIndicator() {
    if (indicator && !indicator->gameObject()->ActiveSelf()) indicator->gameObject()->SetActive(true);
}

void HyperCasualButton::HideIndicator() {
    if (indicator && indicator->gameObject()->ActiveSelf()) indicator->gameObject()->SetActive(false);
}
