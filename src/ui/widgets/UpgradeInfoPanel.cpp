/*
 * Puts a station's level, description, price, progress and income on the panel, skipping any
 * widget that is not set. The last level, description and max-price state are remembered, because
 * ShowTexts rebuilds the captions from them whenever the language changes. SetPrice and
 * SetMaxPrice record the price state and then call UpdateInteractivity, which gold changes also
 * trigger while the panel is enabled. PopupGift runs apart from this, as one tween sequence under
 * the gift icon's id.
 */
#include "ui/widgets/UpgradeInfoPanel.h"

#include "economy/CurrencyController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/widgets/CollectableProgressBar.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/UpgradeTexts.h"
#include "util/Utilities.h"

// Each connection is dropped before it is made again, so repeated enabling leaves one subscription
// of each kind. The texts are rebuilt at once because a language change goes unheard while the
// panel is disabled.
void UpgradeInfoPanel::OnEnable() {
    languageChanged.Disconnect();
    languageChanged = Texts::OnChanged.Subscribe([this] { ShowTexts(); });
    ShowTexts();
    goldChanged.Disconnect();
    if (CurrencyController* cc = CurrencyController::Instance)
        goldChanged = cc->Gold.OnChanged.Subscribe([this](uint64_t) { UpdateInteractivity(); });
}

void UpgradeInfoPanel::OnDisable() {
    languageChanged.Disconnect();
    goldChanged.Disconnect();
}

// The click binding outlives disabling, so it is cut here along with the two followed events. The
// gift sequence has to stop too, since its tweens work on this panel's icon and text.
void UpgradeInfoPanel::OnDestroy() {
    languageChanged.Disconnect();
    goldChanged.Disconnect();
    upgradeClick.Disconnect();
    if (giftIcon) Tweens::Kill(giftIcon);
}

void UpgradeInfoPanel::ShowTexts() {
    // A level of 0 means none has been set and leaves the caption alone; a negative one stands for
    // the maximum.
    if (levelText && shownLevel != 0)
        levelText->SetText(shownLevel < 0 ? UpgradeTexts::MaxLevel() : UpgradeTexts::Level(shownLevel));
    if (descriptionText) descriptionText->SetText(Texts::Data(description));
    // Only the max caption is rewritten here; a numeric price stays as SetPrice wrote it.
    if (priceText && isMaxPrice) priceText->SetText(UpgradeTexts::MaxPrice());
}

void UpgradeInfoPanel::SetLevel(int level) {
    shownLevel = level;
    ShowTexts();
    if (giftIcon) giftIcon->gameObject()->SetActive(true);
}

void UpgradeInfoPanel::SetMaxLevel() {
    shownLevel = -1;
    ShowTexts();
    if (giftIcon) giftIcon->gameObject()->SetActive(false);
}

void UpgradeInfoPanel::SetDescription(const std::string& text) {
    // The text is stored as given and goes through Texts::Data at each showing, so a language
    // change can be applied to it later.
    description = text;
    ShowTexts();
}

void UpgradeInfoPanel::SetDescriptionMax() {
    description.clear();
    ShowTexts();
}

void UpgradeInfoPanel::SetProgressSteps(int count, int completedCount) {
    if (!collectableProgressBar) return;
    collectableProgressBar->CreateItems(count);
    collectableProgressBar->UpdateItems(completedCount);
}

void UpgradeInfoPanel::SetProgressStepsMax(int count) {
    SetProgressSteps(count, count);
}

void UpgradeInfoPanel::SetProgress(int current, int max) {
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
    // Must be cleared before UpdateInteractivity, which keeps the button off for as long as the
    // flag is set.
    isMaxPrice = false;
    ShowMaxLook(false);
    UpdateInteractivity();
}

void UpgradeInfoPanel::SetMaxPrice() {
    if (priceText) priceText->SetText(UpgradeTexts::MaxPrice());
    isMaxPrice = true;
    ShowMaxLook(true);
    UpdateInteractivity();
}

void UpgradeInfoPanel::ShowMaxLook(bool max) {
    // Acting only on a change protects pricePosition: a second max call would save the centred
    // position over the original one, and the price could not return to its place.
    if (max == maxLook) return;
    maxLook = max;
    if (priceIcon) priceIcon->gameObject()->SetActive(!max);
    if (upgradeLabel) upgradeLabel->gameObject()->SetActive(!max);
    if (!priceText) return;
    RectTransform* rt = priceText->rectTransform();
    const RectTransform* face = rt->ParentRect();
    if (max) {
        pricePosition = rt->AnchoredPosition();
        // With a face 80 high and a price rect of 120 by 40, the position becomes (-60, 20).
        // Without a parent rect the face size counts as 0.
        const glm::vec2 faceSize = face ? glm::vec2(face->SizeDelta()) : glm::vec2(0);
        // Centred: the rect's pivot is its lower left and its anchor the face's bottom centre.
        rt->SetAnchoredPosition({-rt->SizeDelta().x / 2, (faceSize.y - rt->SizeDelta().y) / 2});
        priceText->alignment = TextAnchor::MiddleCenter;
    } else {
        rt->SetAnchoredPosition(pricePosition);
        priceText->alignment = TextAnchor::MiddleLeft;
    }
}

void UpgradeInfoPanel::SetIncome(uint64_t amount) {
    if (incomeView) incomeView->SetText(amount);
}

// Clear removes every listener of the button, not just the one bound here, so a click runs only
// the action assigned last.
void UpgradeInfoPanel::AssignUpgradeButtonEvent(std::function<void()> action) {
    if (!upgradeButton) return;
    upgradeButton->onClicked.Clear();
    upgradeClick = upgradeButton->onClicked.Subscribe(std::move(action));
}

// Gold equal to the price is enough: at a price of 120, 119 disables the button and 120 enables
// it. The max flag is tested as well because SetMaxPrice leaves the old price in place. Without a
// currency controller gold counts as 0.
void UpgradeInfoPanel::UpdateInteractivity() {
    if (!upgradeButton) return;
    const uint64_t gold = CurrencyController::Instance ? CurrencyController::Instance->Gold.Amount : 0;
    if (isMaxPrice || gold < price) {
        upgradeButton->StopIconShake();
        upgradeButton->ToNonInteractive();
    } else {
        upgradeButton->PlayIconShake();
        upgradeButton->ToInteractive();
    }
}

// The steps take 0.15 s out, 0.5 s of pause, 0.15 s to the overshoot and 0.15 s to settle, 0.95 s
// in all. A hidden gift, as after SetMaxLevel, skips the whole pop, the text's part included.
void UpgradeInfoPanel::PopupGift() {
    if (!giftIcon || !giftIcon->gameObject()->ActiveInHierarchy()) return;
    GameObject* gift = giftIcon->gameObject();
    // A pop still running would drive the same scales and alphas, so it ends before the new one
    // starts.
    Tweens::Kill(giftIcon);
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
    // This local hides the member string of the same name. The callback runs 0.65 s later, so it
    // holds references it can test instead of raw pointers.
    Ref<Text> description = descriptionText;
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
