// IdleButton: a button with a price, a level text and a currency icon; IdleButtonProgress adds a
// progress bar with a "current / max" caption.
//
//   button->UpdatePrice(12500);        // "12.5K"
//   button->SetMax();                  // icon hidden, "MAX"
//   progressButton->SetProgress(3, 5); // "3 / 5", bar at 0.6
#pragma once

#include "ui/widgets/HyperCasualButton.h"

#include <cstdint>
#include <string>

class CurrencyView;
class ProgressBar;

class IdleButton : public HyperCasualButton {
public:
    CurrencyView* priceView = nullptr;
    ::Text* levelText = nullptr;
    Image* icon = nullptr;

    void UpdateLevel(const std::string& level);
    void UpdatePrice(uint64_t price);
    void UpdateIcon(const Sprite& sprite);
    void ShowCurrencyIcon();
    void HideCurrencyIcon();
    void SetMax();
    void SetNormal();
};

class IdleButtonProgress : public IdleButton {
public:
    ProgressBar* progressBar = nullptr;

    void SetProgress(int current, int max);
};
