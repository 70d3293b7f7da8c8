/*
 * Shows an amount as text, either at once or through a routine that interpolates from the previous
 * amount frame by frame. Every numeric path updates lastAmount, which links one count to the next.
 */
#include "ui/widgets/CurrencyView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "util/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {
// Nearest integer, ties to even, kept within the unsigned range.
uint64_t RoundAmount(float x) {
    // The negated test sends NaN to 0 along with negative values.
    if (!(x > 0)) return 0;
    // As a float this literal rounds to 2^64, which no longer fits, so values from there up are
    // capped before the cast.
    if (x >= 18446744073709551615.f) return UINT64_MAX;
    return static_cast<uint64_t>(std::nearbyint(x));
}
} // namespace

void CurrencyView::SetText(const std::string& text) {
    if (textField) textField->SetText(text);
}

void CurrencyView::SetText(uint64_t amount) {
    lastAmount = amount;
    if (textField) textField->SetText(Utilities::GetTranslatedValueWithAbreviation(amount));
}

void CurrencyView::SetText(uint64_t value, float duration, std::function<void()> onComplete) {
    // A count replaced here doesn't get to run its own onComplete.
    StopTextAnimation();
    if (!gameObject()->ActiveInHierarchy()) {
        // Nothing can run on an inactive view: end the count now, as for a hidden text.
        SetText(value);
        if (onComplete) onComplete();
        return;
    }
    RoutineHandle h = StartRoutine(TextAnimation(value, duration, std::move(onComplete)));
    // A count that ended in its first step has already forgotten itself.
    if (scene().Routines().IsRunning(h)) textAnimation = h;
}

void CurrencyView::StopTextAnimation() {
    StopRoutine(textAnimation);
}

bool CurrencyView::TextShown() const {
    return textField && textField->IsActiveAndEnabled();
}

Routine CurrencyView::TextAnimation(uint64_t value, float duration, std::function<void()> onComplete) {
    // The start must be read before lastAmount takes the new target.
    const uint64_t start = lastAmount;
    lastAmount = value;
    float elapsed = 0;
    if (duration <= 0) duration = AnimationTime;
    while (elapsed <= duration) {
        if (!TextShown()) {
            SetText(value);
            break;
        }
        elapsed += Time::DeltaTime();
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        // Halfway from 1500 to 4000, t is 0.5 and x is 2750.
        const float x =
            static_cast<float>(start) + (static_cast<float>(value) - static_cast<float>(start)) * t;
        textField->SetText(Utilities::GetTranslatedValueWithAbreviation(RoundAmount(x)));
        co_await NextFrame{};
    }
    // Forgotten before the callback runs, so that a new count started there doesn't try to stop
    // this routine or lose its own handle.
    textAnimation = {};
    if (onComplete) onComplete();
}

void CurrencyView::SetIcon(const Sprite& sprite) {
    if (image) image->sprite = sprite;
}

void CurrencyView::ShowIcon() {
    if (image) image->SetEnabled(true);
}

void CurrencyView::HideIcon() {
    if (image) image->SetEnabled(false);
}
