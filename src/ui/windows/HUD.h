// HUD: the window open while the player plays. Group 0 (the main group) shows while a whole line is
// in view, group 1 (the station group, with the upgrade panel) while one station is selected. Outside
// the groups: the back button (with a badge when another station of the line can be upgraded), the
// settings button and the two arrows that move to the next or previous line. It is the game's IHud.
//
//   HUD::Instance->ShowSelectableGroup();              // a station was selected
//   HUD::Instance->ArrowButtons.OnArrowUpClick(next);  // the arrow's only action from now on
//   HUD::Instance->UpgradeInfoPanel->SetPrice(120);
//
// While open it listens to the back and settings buttons, gold, new selections and upgrades
// (fireworks while a station is selected). Cost: O(1) per event.
#pragma once

#include "platform/core/Event.h"
#include "station/IHud.h"
#include "ui/windows/UIWindowGroups.h"

#include <functional>
#include <glm/vec2.hpp>

class HyperCasualButton;
class UpgradeInfoPanel;

class HUD : public UIWindowGroups, public IHud {
public:
    static inline HUD* Instance = nullptr;
    static constexpr int MainGroup = 0, StationGroup = 1;
    static constexpr float GroupFadeTime = 0.2f;

    struct Arrows {
        HyperCasualButton* arrowDown = nullptr;
        HyperCasualButton* arrowUp = nullptr;

        void ShowArrowUp();
        void HideArrowUp();
        void ShowArrowDown();
        void HideArrowDown();
        void Show(); // down first, then up
        void Hide();
        // Drops every click listener of the arrow, then makes `action` its only one.
        void OnArrowUpClick(std::function<void()> action);
        void OnArrowDownClick(std::function<void()> action);

    private:
        Connection upClick, downClick;
    };

    // Scene data.
    HyperCasualButton* backButton = nullptr; // carries the indicator
    ::UpgradeInfoPanel* UpgradeInfoPanel = nullptr;
    Arrows ArrowButtons;
    HyperCasualButton* settingsButton = nullptr;

    // IHud.
    void OpenHud() override { OpenAnimated(); }
    IUpgradeInfoPanel* Panel() const override;
    void SetArrowShown(Arrow arrow, bool shown) override;
    void SetArrowAction(Arrow arrow, std::function<void()> action) override;
    void SetBackButtonActive(bool active) override;
    void SetSettingsButtonShown(bool shown) override;
    glm::vec2 BackButtonScreenPosition() const override;

    void ShowMainGroup() override;
    void ShowSelectableGroup() override;
    void ActivateBackButton();
    void DeactivateBackButton();
    void ActivateSettingsButton();
    void DeactivateSettingsButton();
    // The badge shows while a station of the line other than the selected one has a step gold covers.
    void UpdateBackButtonIndicator();

    void OnCreate() override;
    void OnDestroy() override;
    void SignEvents() override;
    void RemoveEvents() override;

private:
    Connection backClick, settingsClick, goldChanged, newSelectable, upgraded;
};
