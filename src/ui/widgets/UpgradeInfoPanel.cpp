/*
 * Writes a station's values into the panel's widgets, skipping those that are not set, and decides
 * whether the upgrade button can be pressed. Price, max flag and gold changes meet in
 * UpdateInteractivity, the one place that switches the button. The gift animation runs apart from
 * this, with the gift image as its id.
 */
#include "ui/widgets/UpgradeInfoPanel.h"

#include "economy/CurrencyController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/widgets/CollectableProgressBar.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/UpgradeTexts.h"
#include "util/Utilities.h"

void UpgradeInfoPanel::OnEnable() {
    goldChanged.Disconnect();
    if (CurrencyController* cc = CurrencyController::Instance)
        goldChanged = cc->Gold.OnChanged.Subscribe([this](uint64_t) { UpdateInteractivity(); });
}

void UpgradeInfoPanel::OnDisable() {
    goldChanged.Disconnect();
}

void UpgradeInfoPanel::OnDestroy() {
    goldChanged.Disconnect();
    upgradeClick.Disconnect();
    // The pop is keyed by the image and not by the panel, so it has to be cancelled under that id.
    if (giftIcon) Tweens::Kill(giftIcon);
}

void UpgradeInfoPanel::SetLevel(int level) {
    if (levelText) levelText->SetText(UpgradeTexts::Level(level));
    // Undoes SetMaxLevel, which hides the gift, when the panel is filled for a station that can
    // still go up.
    if (giftIcon) giftIcon->gameObject()->SetActive(true);
}

void UpgradeInfoPanel::SetMaxLevel() {
    if (levelText) levelText->SetText(UpgradeTexts::MaxLevel);
    if (giftIcon) giftIcon->gameObject()->SetActive(false);
}

void UpgradeInfoPanel::SetDescription(const std::string& text) {
    if (descriptionText) descriptionText->SetText(text);
}

void UpgradeInfoPanel::SetDescriptionMax() {
    if (descriptionText) descriptionText->SetText("");
}

void UpgradeInfoPanel::SetProgressSteps(int count, int completedCount) {
    if (!collectableProgressBar) return;
    // The items are made first, since the second call marks the completed ones among them.
    collectableProgressBar->CreateItems(count);
    collectableProgressBar->UpdateItems(completedCount);
}

void UpgradeInfoPanel::SetProgressStepsMax(int count) {
    SetProgressSteps(count, count);
}

void UpgradeInfoPanel::SetProgress(int current, int max) {
    // For example 3 of 12 fills the bar to 0.25; clamping keeps a count above max at a full bar.
    if (progressBar)
        progressBar->UpdateFillNow(Utilities::Normalize(static_cast<float>(current), 0,
                                                        static_cast<float>(max),
                                                        /*inverse=*/false, /*clamp=*/true));
}

void UpgradeInfoPanel::SetProgressMax() {
    if (progressBar) progressBar->UpdateFillNow(1);
}

void UpgradeInfoPanel::SetPrice(uint64_t amount) {
    price = amount;
    if (priceText) priceText->SetText(Utilities::GetTranslatedValueWithAbreviation(amount));
    isMaxPrice = false;
    // Comes after price and flag are stored, because the check reads both fields.
    UpdateInteractivity();
}

void UpgradeInfoPanel::SetMaxPrice() {
    if (priceText) priceText->SetText(UpgradeTexts::MaxPrice);
    isMaxPrice = true;
    UpdateInteractivity();
}

void UpgradeInfoPanel::SetIncome(uint64_t amount) {
    if (incomeView) incomeView->SetText(amount);
}

void UpgradeInfoPanel::AssignUpgradeButtonEvent(std::function<void()> action) {
    if (!upgradeButton) return;
    // Removes every listener on the button, including those added elsewhere, so that a click runs
    // only the action bound last and not that of the station shown before.
    upgradeButton->onClicked.Clear();
    upgradeClick = upgradeButton->onClicked.Subscribe(std::move(action));
}

void UpgradeInfoPanel::UpdateInteractivity() {
    if (!upgradeButton) return;
    const uint64_t gold = CurrencyController::Instance ? CurrencyController::Instance->Gold.Amount : 0;
    // The flag decides before the price, which SetMaxPrice leaves at its old value. Otherwise gold
    // equal to the price is enough: 120 for 120 enables the button, 119 does not.
    if (isMaxPrice || gold < price) {
        upgradeButton->StopIconShake();
        upgradeButton->ToNonInteractive();
    } else {
        upgradeButton->PlayIconShake();
        upgradeButton->ToInteractive();
    }
}

void UpgradeInfoPanel::PopupGift() {
    // An icon hidden by SetMaxLevel or by an inactive parent skips the whole pop, the
    // description's part included.
    if (!giftIcon || !giftIcon->gameObject()->ActiveInHierarchy()) return;
    GameObject* gift = giftIcon->gameObject();
    Tweens::Kill(giftIcon);
    // Each Append starts a step and the Joins after it run alongside: 0.15 s out, 0.5 s pause,
    // 0.15 s to the overshoot and 0.15 s to settle, 0.95 s in all.
    SequenceRef seq = Tweens::Sequence().SetId(giftIcon);
    // Out: both grow and fade.
    seq.Append(UiTweens::Scale(gift, glm::vec3(1.5f), 0.15f)).Join(UiTweens::Fade(giftIcon, 0, 0.15f));
    if (descriptionText) {
        GameObject* text = descriptionText->gameObject();
        seq.Join(UiTweens::Scale(text, glm::vec3(1.5f), 0.15f))
            .Join(UiTweens::Fade(descriptionText, 0, 0.15f));
    }
    seq.AppendInterval(0.5f);
    // In: from nothing, fully opaque, with a small overshoot; the text is the next upgrade's by now.
    Ref<Image> icon = giftIcon;
    Ref<Text> description = descriptionText;
    // Runs 0.65 s after the start, when either graphic may be gone; the Refs then give null and
    // that one is skipped.
    seq.AppendCallback([icon, description] {
        for (Graphic* g : {static_cast<Graphic*>(icon.Get()), static_cast<Graphic*>(description.Get())}) {
            if (!g) continue;
            g->gameObject()->transform().SetLocalScale(glm::vec3(0));
            g->color.a = 1;
        }
    });
    seq.Append(UiTweens::Scale(gift, glm::vec3(1.35f), 0.15f));
    if (descriptionText) seq.Join(UiTweens::Scale(descriptionText->gameObject(), glm::vec3(1.15f), 0.15f));
    seq.Append(UiTweens::Scale(gift, glm::vec3(1), 0.15f));
    if (descriptionText) seq.Join(UiTweens::Scale(descriptionText->gameObject(), glm::vec3(1), 0.15f));
}
