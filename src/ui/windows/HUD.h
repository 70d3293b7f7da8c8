// HUD: the window open while the player plays. Group 0 (the main group, with the two arrows that
// move to the next or previous line) shows while a whole line is in view, group 1 (the station
// group, with the upgrade panel and the back button, which has a badge when another station of the
// line can be upgraded) while one station is selected. Outside the groups: the settings button.
//
//   HUD::Instance->ShowSelectableGroup();              // a station was selected
//   HUD::Instance->ArrowButtons.OnArrowUpClick(next);  // the arrow's only action from now on
//   HUD::Instance->UpgradeInfoPanel->SetPrice(120);
//
// While open it listens to the back and settings buttons, gold, new selections and upgrades
// (fireworks while a station is selected). Cost: O(1) per event.
#pragma once

#include "platform/core/Event.h"
#include "ui/windows/UIWindowGroups.h"

#include <functional>
#include <glm/vec2.hpp>

class HyperCasualButton;
class UpgradeInfoPanel;

class HUD : public UIWindowGroups {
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

    // The back button's local position within its parent (the tutorial's tap hint goes there).
    glm::vec2 BackButtonScreenPosition() const;
    // The upgrade panel's button centre in screen pixels (the tutorial's tap hint goes there).
    glm::vec2 UpgradeButtonScreenPoint() const;

    void ShowMainGroup();
    void ShowSelectableGroup();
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
