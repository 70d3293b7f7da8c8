// UpgradeInfoPanel: the HUD's station panel through which every upgrade is bought. The selected
// station fills it (IUpgradeInfoPanel) and binds its upgrade button; the panel keeps the button
// interactive, with its icon wobbling, exactly while gold covers the price.
//
//   panel->SetLevel(4);  panel->SetPrice(120);           // button follows gold from now on
//   panel->AssignUpgradeButtonEvent([s] { s->TryToUpgrade(); });
//   panel->PopupGift();                                  // the level-reached pop (tween id: giftIcon)
//
// Gold is followed while the panel's object is enabled; enabling does not re-evaluate the button
// (the station's next fill does). Cost: one gold subscription while enabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "station/IUpgradeInfoPanel.h"

#include <cstdint>

class CollectableProgressBar;
class CurrencyView;
class HyperCasualButton;
class Image;
class ProgressBar;
class Text;

class UpgradeInfoPanel : public Component, public IUpgradeInfoPanel {
public:
    // Scene data.
    Text* levelText = nullptr;
    Text* descriptionText = nullptr;
    Text* priceText = nullptr;
    CollectableProgressBar* collectableProgressBar = nullptr;
    ProgressBar* progressBar = nullptr;
    HyperCasualButton* upgradeButton = nullptr;
    CurrencyView* incomeView = nullptr;
    Image* giftIcon = nullptr;

    uint64_t price = 0;      // the price last set
    bool isMaxPrice = false; // SetMaxPrice since the last SetPrice

    void SetLevel(int level) override;
    void SetMaxLevel() override;
    void SetDescription(const std::string& text) override;
    void SetDescriptionMax() override;
    void SetProgressSteps(int count, int completedCount) override;
    void SetProgressStepsMax(int count) override;
    void SetProgress(int current, int max) override;
    void SetProgressMax() override;
    void SetPrice(uint64_t price) override;
    void SetMaxPrice() override;
    void SetIncome(uint64_t amount) override;
    void AssignUpgradeButtonEvent(std::function<void()> action) override;
    void PopupGift() override;
    void UpdateInteractivity();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Connection goldChanged, upgradeClick;
};
