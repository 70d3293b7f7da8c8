/*
 * Keeps a station's level text and upgrade badge up to date. Level and price are stored, so a
 * language change can redraw the text and a gold change can compare again; both subscriptions last
 * while the tag is enabled. Show and Hide scale the object, each first killing the tween before
 * it.
 */
#include "ui/widgets/Tag.h"

#include "economy/CurrencyController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/widgets/UpgradeIndicator.h"
#include "ui/widgets/UpgradeTexts.h"

namespace {
// Without a controller gold counts as 0, so only a price of 0 is affordable.
uint64_t GoldAmount() {
    return CurrencyController::Instance ? CurrencyController::Instance->Gold.Amount : 0;
}
} // namespace

void Tag::OnEnable() {
    languageChanged.Disconnect();
    languageChanged = Texts::OnChanged.Subscribe([this] { ShowLevelText(); });
    ShowLevelText();
    goldChanged.Disconnect();
    if (CurrencyController* cc = CurrencyController::Instance)
        goldChanged = cc->Gold.OnChanged.Subscribe([this](uint64_t) { UpdateInteractivity(); });
}

void Tag::OnDisable() {
    languageChanged.Disconnect();
    goldChanged.Disconnect();
}

void Tag::OnDestroy() {
    languageChanged.Disconnect();
    goldChanged.Disconnect();
    Tweens::Kill(this);
}

void Tag::ShowLevelText() {
    // At 0 the text is left as it is. SetMaxLevel stores -1, which selects the max caption again
    // after a language change.
    if (!levelText || shownLevel == 0) return;
    levelText->SetText(shownLevel < 0 ? UpgradeTexts::MaxLevel() : UpgradeTexts::Level(shownLevel));
}

void Tag::SetLevel(int level) {
    shownLevel = level;
    ShowLevelText();
}

void Tag::SetMaxLevel() {
    shownLevel = -1;
    ShowLevelText();
    isMaxPrice = true;
    UpdateInteractivity();
}

void Tag::SetPrice(uint64_t amount) {
    price = amount;
    // Leaves the maximum state, which SetLevel does not touch.
    isMaxPrice = false;
    UpdateInteractivity();
}

void Tag::UpdateInteractivity() {
    if (isMaxPrice || GoldAmount() < price)
        HideUpgradeIndicator();
    else
        ShowUpgradeIndicator();
}

void Tag::ShowUpgradeIndicator() {
    if (upgradeIndicator) upgradeIndicator->Show();
}

void Tag::HideUpgradeIndicator() {
    if (upgradeIndicator) upgradeIndicator->Hide();
}

void Tag::Show() {
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    // A Hide still running would go on to deactivate the tag when it completes.
    Tweens::Kill(this);
    UiTweens::Scale(gameObject(), glm::vec3(1), 0.3f).SetId(this);
}

void Tag::Hide() {
    Tweens::Kill(this);
    // The callback holds a Ref instead of this, and does nothing if the tag is gone by then.
    Ref<Tag> self = this;
    UiTweens::Scale(gameObject(), glm::vec3(0), 0.3f).SetId(this).OnComplete([self] {
        if (Tag* t = self.Get()) t->HideNow();
    });
}

void Tag::HideNow() {
    gameObject()->SetActive(false);
}

void ContainerTag::SetPiecesCount(int count) {
    if (piecesCountText) piecesCountText->SetText(std::to_string(count));
}

void ContainerTag::SetSellablesCount(int count, int max) {
    if (sellablesCountText) sellablesCountText->SetText(std::to_string(count) + " / " + std::to_string(max));
}
