// IUpgradeInfoPanel: the HUD's upgrade panel as the stations fill it. The panel widget implements
// it; the stations reach it through IHud::Panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class IUpgradeInfoPanel {
public:
    virtual ~IUpgradeInfoPanel() = default;
    virtual void SetLevel(int level) = 0;
    virtual void SetMaxLevel() = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual void SetDescriptionMax() = 0;
    virtual void SetProgressSteps(int count, int completedCount) = 0;
    virtual void SetProgressStepsMax(int count) = 0;
    virtual void SetProgress(int current, int max) = 0;
    virtual void SetProgressMax() = 0;
    virtual void SetPrice(uint64_t price) = 0;
    virtual void SetMaxPrice() = 0;
    virtual void SetIncome(uint64_t amount) = 0;
    // Replaces every earlier click action of the upgrade button.
    virtual void AssignUpgradeButtonEvent(std::function<void()> action) = 0;
    virtual void PopupGift() = 0;
};
