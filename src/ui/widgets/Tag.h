// Tag: the floating label over a station — its level and a badge that pulses while the next step is
// affordable. Stations drive it through ILevelTag; it follows gold by itself while enabled.
//
//   tag->SetLevel(3);  tag->SetPrice(120);   // badge shown while gold >= 120
//   tag->Hide();                              // shrinks over 0.3 s, then deactivates
//   tag->Show();                              // reactivates and grows back to full size
//
// LevelTag is the type of each station's label; ContainerTag adds piece and sellable counts.
// Show/Hide tweens have the tag as id. Cost: one gold subscription while enabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "station/ILevelTag.h"

#include <cstdint>

class Text;
class UpgradeIndicator;

class Tag : public Component, public ILevelTag {
public:
    ::Text* levelText = nullptr;                    // scene data
    ::UpgradeIndicator* upgradeIndicator = nullptr; // scene data
    uint64_t price = 0;                             // of the station's next step
    bool isMaxPrice = false;                        // the station is at its last level

    void SetLevel(int level) override; // the text only
    void SetMaxLevel() override;
    void SetPrice(uint64_t price) override;
    void Show() override;
    void Hide() override;
    void HideNow();
    void ShowUpgradeIndicator();
    void HideUpgradeIndicator();
    void UpdateInteractivity();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Connection goldChanged;
};

class LevelTag : public Tag {};

class ContainerTag : public Tag {
public:
    ::Text* piecesCountText = nullptr;
    ::Text* sellablesCountText = nullptr;

    void SetPiecesCount(int count);
    void SetSellablesCount(int count, int max); // "{0} / {1}"
};
