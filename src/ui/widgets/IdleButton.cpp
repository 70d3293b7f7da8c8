/*
 * Passes level, price, icon and progress values on to the widgets set on the button, and skips a
 * widget that is null.
 */
#include "ui/widgets/IdleButton.h"
#include "util/Texts.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/ProgressBar.h"

#include <algorithm>

void IdleButton::UpdateLevel(const std::string& level) {
    if (levelText) levelText->SetText(level);
}

void IdleButton::UpdatePrice(uint64_t price) {
    if (priceView) priceView->SetText(price);
}

void IdleButton::UpdateIcon(const Sprite& sprite) {
    if (icon) icon->sprite = sprite;
}

void IdleButton::ShowCurrencyIcon() {
    if (icon) icon->SetEnabled(true);
}

void IdleButton::HideCurrencyIcon() {
    if (icon) icon->SetEnabled(false);
}

void IdleButton::SetMax() {
    HideCurrencyIcon();
    if (priceView) priceView->SetText(Texts::Get("max_price"));
}

// Only brings the icon back; the max caption stays in the price view until UpdatePrice writes a
// number.
void IdleButton::SetNormal() {
    ShowCurrencyIcon();
}

void IdleButtonProgress::SetProgress(int current, int max) {
    if (!progressBar) return;
    progressBar->SetText(std::to_string(current) + " / " + std::to_string(max));
    // An empty range reads as full once anything is in it.
    const float ratio =
        max > 0 ? static_cast<float>(current) / static_cast<float>(max) : (current > 0 ? 1.f : 0.f);
    // The caption keeps the raw numbers while the bar is clamped: 7 of 5 reads "7 / 5" with the
    // bar at 1, and 0 of 0 leaves it at 0.
    progressBar->UpdateFillNow(std::clamp(ratio, 0.f, 1.f));
}
