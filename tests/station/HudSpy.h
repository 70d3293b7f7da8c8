// HudSpy: stands in as the game's IHud for a test, in front of the scene's HUD when there is one
// (HUD::Instance). A call with a spy set goes to the spy only; every other call goes to the HUD.
//
//   HudSpy hud;  hud.showSelectableGroup = [&] { ++shown; };  hud.Install();
//
// A rebuilt scene's HUD takes its place again, so install it after each build.
#pragma once

#include "station/IHud.h"
#include "ui/windows/HUD.h"

#include <functional>
#include <utility>

class HudSpy : public IHud {
public:
    std::function<void()> showMainGroup, showSelectableGroup;
    std::function<void(Arrow, bool)> arrowShown;
    std::function<void(Arrow, std::function<void()>)> arrowAction;
    IUpgradeInfoPanel* panel = nullptr; // the panel the stations fill, in place of the HUD's

    HudSpy() = default;
    HudSpy(const HudSpy&) = delete;
    HudSpy& operator=(const HudSpy&) = delete;
    ~HudSpy() override {
        if (IHud::Current() == this) IHud::SetCurrent(HUD::Instance);
    }
    void Install() { IHud::SetCurrent(this); }

    void OpenHud() override {
        if (HUD* h = HUD::Instance) h->OpenHud();
    }
    void ShowMainGroup() override {
        if (showMainGroup)
            showMainGroup();
        else if (HUD* h = HUD::Instance)
            h->ShowMainGroup();
    }
    void ShowSelectableGroup() override {
        if (showSelectableGroup)
            showSelectableGroup();
        else if (HUD* h = HUD::Instance)
            h->ShowSelectableGroup();
    }
    IUpgradeInfoPanel* Panel() const override {
        if (panel) return panel;
        return HUD::Instance ? HUD::Instance->Panel() : nullptr;
    }
    void SetArrowShown(Arrow arrow, bool shown) override {
        if (arrowShown)
            arrowShown(arrow, shown);
        else if (HUD* h = HUD::Instance)
            h->SetArrowShown(arrow, shown);
    }
    void SetArrowAction(Arrow arrow, std::function<void()> action) override {
        if (arrowAction)
            arrowAction(arrow, std::move(action));
        else if (HUD* h = HUD::Instance)
            h->SetArrowAction(arrow, std::move(action));
    }
    void SetBackButtonActive(bool active) override {
        if (HUD* h = HUD::Instance) h->SetBackButtonActive(active);
    }
    void SetSettingsButtonShown(bool shown) override {
        if (HUD* h = HUD::Instance) h->SetSettingsButtonShown(shown);
    }
    glm::vec2 BackButtonScreenPosition() const override {
        return HUD::Instance ? HUD::Instance->BackButtonScreenPosition() : glm::vec2(0);
    }
};
