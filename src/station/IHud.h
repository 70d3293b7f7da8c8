// IHud: the HUD as the game below it sees it — the stations (station group, upgrade panel), the level
// controller (line view, arrows), the tutorial (back and settings buttons) and the publisher glue
// (opening it). The HUD window implements it and registers itself as Current from its creation to its
// destruction; before that (and in scenes without a HUD) Current is none, and callers skip the HUD.
//
//   if (IHud* hud = IHud::Current()) hud->ShowSelectableGroup();
//   hud->SetArrowAction(IHud::Arrow::Up, [] { ... });   // the arrow's only click action from now on
//
// Cost: one virtual call each.
#pragma once

#include <functional>
#include <glm/vec2.hpp>

class IUpgradeInfoPanel;

class IHud {
public:
    enum class Arrow { Up, Down }; // to the next line, to the previous one

    virtual ~IHud() = default;

    virtual void OpenHud() = 0; // animated
    virtual void ShowMainGroup() = 0;
    virtual void ShowSelectableGroup() = 0;
    virtual IUpgradeInfoPanel* Panel() const = 0; // the station group's upgrade panel, if any
    virtual void SetArrowShown(Arrow arrow, bool shown) = 0;
    // Drops every click listener of the arrow, then makes `action` its only one.
    virtual void SetArrowAction(Arrow arrow, std::function<void()> action) = 0;
    virtual void SetBackButtonActive(bool active) = 0; // activating wobbles it, then it takes presses
    virtual void SetSettingsButtonShown(bool shown) = 0;
    // The back button's local position within its parent (the tutorial's tap hint goes there).
    virtual glm::vec2 BackButtonScreenPosition() const = 0;

    static IHud* Current() { return current_; }
    static void SetCurrent(IHud* hud) { current_ = hud; }

private:
    static inline IHud* current_ = nullptr;
};
