/*
 * Runs the in-play window: button clicks, gold changes, new selections and upgrades become calls
 * on the level controller, the settings window, the back button's badge and the fireworks. Calls
 * through IHud are passed on to the arrows, the back and settings buttons or the group switch.
 * SignEvents and RemoveEvents are a pair around five connections, and signing drops each old
 * connection before it makes the new one. The back and settings handlers look up their target at
 * the click, so a missing one makes the click do nothing.
 */
#include "ui/windows/HUD.h"

#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "economy/CurrencyController.h"
#include "effects/ParticlesController.h"
#include "platform/core/GameObject.h"
#include "station/ProductionSegment.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/UpgradeInfoPanel.h"
#include "ui/windows/SettingsWindow.h"

namespace {

void SetShown(HyperCasualButton* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

// Clearing first makes the new action the button's sole listener, whoever subscribed the earlier
// ones, and the slot then holds the connection of that action. Without a button the action is
// dropped and the slot stays as it was.
void Replace(HyperCasualButton* button, Connection& slot, std::function<void()> action) {
    if (!button) return;
    button->onClicked.Clear();
    slot = button->onClicked.Subscribe(std::move(action));
}

} // namespace

// ---- arrows ----

void HUD::Arrows::ShowArrowUp() {
    SetShown(arrowUp, true);
}
void HUD::Arrows::HideArrowUp() {
    SetShown(arrowUp, false);
}
void HUD::Arrows::ShowArrowDown() {
    SetShown(arrowDown, true);
}
void HUD::Arrows::HideArrowDown() {
    SetShown(arrowDown, false);
}

void HUD::Arrows::Show() {
    ShowArrowDown();
    ShowArrowUp();
}

void HUD::Arrows::Hide() {
    HideArrowDown();
    HideArrowUp();
}

void HUD::Arrows::OnArrowUpClick(std::function<void()> action) {
    Replace(arrowUp, upClick, std::move(action));
}

void HUD::Arrows::OnArrowDownClick(std::function<void()> action) {
    Replace(arrowDown, downClick, std::move(action));
}

// ---- window ----

void HUD::OnCreate() {
    // Both pointers are set before the base class runs, so code reached from
    // UIWindowGroups::OnCreate can already find the HUD.
    Instance = this;
    IHud::SetCurrent(this);
    UIWindowGroups::OnCreate();
    ShowGroup(MainGroup, GroupFadeTime);
}

void HUD::OnDestroy() {
    UIWindowGroups::OnDestroy();
    // Each pointer is reset only if it still names this HUD, so destroying an old one after a new
    // one has registered leaves the new one in place.
    if (Instance == this) Instance = nullptr;
    if (IHud::Current() == this) IHud::SetCurrent(nullptr);
}

IUpgradeInfoPanel* HUD::Panel() const {
    return UpgradeInfoPanel;
}

void HUD::SetArrowShown(Arrow arrow, bool shown) {
    if (arrow == Arrow::Up)
        shown ? ArrowButtons.ShowArrowUp() : ArrowButtons.HideArrowUp();
    else
        shown ? ArrowButtons.ShowArrowDown() : ArrowButtons.HideArrowDown();
}

void HUD::SetArrowAction(Arrow arrow, std::function<void()> action) {
    if (arrow == Arrow::Up)
        ArrowButtons.OnArrowUpClick(std::move(action));
    else
        ArrowButtons.OnArrowDownClick(std::move(action));
}

void HUD::SetBackButtonActive(bool active) {
    active ? ActivateBackButton() : DeactivateBackButton();
}

void HUD::SetSettingsButtonShown(bool shown) {
    shown ? ActivateSettingsButton() : DeactivateSettingsButton();
}

glm::vec2 HUD::BackButtonScreenPosition() const {
    return backButton ? glm::vec2(backButton->transform().LocalPosition()) : glm::vec2(0);
}

void HUD::ShowMainGroup() {
    ShowGroup(MainGroup, GroupFadeTime);
}

void HUD::ShowSelectableGroup() {
    ShowGroup(StationGroup, GroupFadeTime);
}

void HUD::ActivateBackButton() {
    if (backButton) backButton->Activate(); // wobble, then interactive
}

void HUD::DeactivateBackButton() {
    if (backButton) backButton->Deactivate();
}

void HUD::ActivateSettingsButton() {
    SetShown(settingsButton, true);
}

void HUD::DeactivateSettingsButton() {
    SetShown(settingsButton, false);
}

void HUD::UpdateBackButtonIndicator() {
    if (!backButton) return;
    const LevelController* controller = LevelController::Instance;
    const ProductionLine* line = controller ? controller->CurrentProductionLine() : nullptr;
    // Without a controller there is no line, so the controller is dereferenced only when it
    // exists. No line also means no badge. The selected station is passed in because its own
    // upgrades must not light the badge.
    if (line && line->IsAnyUpgradeAvailable(controller->CurrentSelectable))
        backButton->ShowIndicator();
    else
        backButton->HideIndicator();
}

void HUD::SignEvents() {
    backClick.Disconnect(); // an open while open must not double the listeners
    settingsClick.Disconnect();
    if (backButton)
        backClick = backButton->onClicked.Subscribe([] {
            if (LevelController* c = LevelController::Instance) c->SelectCurrentLine();
        });
    if (settingsButton)
        settingsClick = settingsButton->onClicked.Subscribe([] {
            // Opening it closes the HUD; its close button opens the HUD again.
            if (SettingsWindow::Instance) SettingsWindow::Instance->OpenAnimated();
        });
    goldChanged.Disconnect();
    // If there is no currency controller at this moment, gold changes do not reach the badge until
    // the next signing; new selections still refresh it.
    if (CurrencyController* cc = CurrencyController::Instance)
        goldChanged = cc->Gold.OnChanged.Subscribe([this](uint64_t) { UpdateBackButtonIndicator(); });
    newSelectable.Disconnect();
    // The selection decides which station the badge check leaves out, so the answer can change
    // while gold stays the same.
    newSelectable = LevelController::OnNewSelectable.Subscribe([this] { UpdateBackButtonIndicator(); });
    upgraded.Disconnect();
    upgraded = ProductionSegment::OnUpgrade.Subscribe([this](IUpgradeable*) {
        // This connection outlives group switches, so the group is tested when the upgrade
        // happens: in group 0 an upgrade sets off nothing.
        if (CurrentGroupIndex() != StationGroup) return;
        if (ParticlesController* p = ParticlesController::Instance; p && p->Fireworks)
            p->Fireworks->StartFireworks();
    });
}

void HUD::RemoveEvents() {
    // Clear drops every listener of the button, including those added elsewhere. Gold, selection
    // and upgrade events do not belong to the HUD, so below they lose only its own connections.
    if (backButton) backButton->onClicked.Clear();
    if (settingsButton) settingsButton->onClicked.Clear();
    backClick.Disconnect();
    settingsClick.Disconnect();
    goldChanged.Disconnect();
    newSelectable.Disconnect();
    upgraded.Disconnect();
}
