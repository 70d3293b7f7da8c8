// The first-run tutorial: one routine of the level controller that walks a new player through the
// selected line — buy it, cut tubes until the container is full, bake five jellies, speed the
// workers up — covering the screen except for the one thing to press at each step.
//
//   step  shows                                   waits until
//    1    tap hint below the centre; Back greyed   the line is bought
//    4    cover, tubes machine cut-out, tap        the tubes machine is selected
//    6    cut hint                                 the container is full (Fill > 0.99)
//    7    back-button step                         a line selection
//    9    cover, container cut-out, tap            the container is selected
//   11    tap hint over the container              more than four jellies wait
//   12    back-button step                         a line selection
//   14    cover, sell-area cut-out, tap            the sell area is selected
//   16    tap hint over the sell area, caption     eleven presses on the scene
//   17    back-button step                         a line selection
//   18    the closing popup; everything allowed again, the tutorial marked finished
//
// The line's selection filters let only the step's station be picked. Nothing is saved until the
// last step (LevelController::Save), so a tutorial cut short starts over at the next run.
#include "container/Container.h"
#include "core/ITutorialOverlay.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "input/InputController.h"
#include "platform/core/Log.h"
#include "sell/SellArea.h"
#include "station/IHud.h"
#include "tube/TubesMachine.h"

namespace {

constexpr int SpeedUpClicks = 11;
constexpr int SellablesToBake = 5;

// The overlay and the HUD may be missing (a scene without UI); the script goes on without them.
template <class F> void Overlay(ITutorialOverlay* overlay, F&& f) {
    if (overlay) f(*overlay);
}
template <class F> void Hud(F&& f) {
    if (IHud* hud = IHud::Current()) f(*hud);
}
void ShowArrows(IHud& hud, bool shown) { // down first, then up
    hud.SetArrowShown(IHud::Arrow::Down, shown);
    hud.SetArrowShown(IHud::Arrow::Up, shown);
}

} // namespace

Routine LevelController::BackButtonStep() {
    Hud([](IHud& h) { h.SetBackButtonActive(true); });
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideCut();
        t.ShowCover();
        t.ShowBackButtonMask();
    });
    const IHud* hud = IHud::Current();
    const glm::vec2 back = hud ? hud->BackButtonScreenPosition() : glm::vec2(0);
    Overlay(tutorialOverlay, [&](ITutorialOverlay& t) { t.ShowTapScreen({back, 0}); });
    backButtonClicked = false;
    // The back button reselects the line; any other line selection ends the step too.
    tutorialBackListener.Disconnect();
    tutorialBackListener = OnLineSelected.Subscribe([this] { backButtonClicked = true; });
    co_await WaitUntil{[this] { return backButtonClicked; }};
    backButtonClicked = false;
    tutorialBackListener.Disconnect();
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideCover();
        t.HideBackButtonMask();
        t.HideTap();
    });
}

Routine LevelController::TutorialScript() {
    const auto line = [this] { return CurrentProductionLine(); };
    const auto selected = [this]<class T>(T*) { return dynamic_cast<T*>(CurrentSelectable) != nullptr; };
    if (!line()) co_return;

    tutorialStep = 1; // buy the line
    line()->DisallowAll();
    Hud([](IHud& h) {
        h.SetSettingsButtonShown(false);
        ShowArrows(h, false);
        h.SetBackButtonActive(false); // pressable only in the steps that ask for it
    });
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.Show();
        t.HideCover();
        t.ShowTapScreen({0, -100, 0});
    });
    co_await WaitUntil{[line] { return line() && line()->IsBought; }};

    tutorialStep = 2;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) { t.HideTap(); });
    co_await WaitSeconds{1};

    tutorialStep = 3; // select the tubes machine
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowCover();
        t.ShowTubesMachineMask();
    });
    co_await WaitSeconds{0.05f};
    tutorialStep = 4;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowTapScreen({t.TubesMachinesMaskScreenPosition(), 0});
    });
    line()->AllowOnly(line()->tubesMachine());
    co_await WaitUntil{[=] { return selected(static_cast<TubesMachine*>(nullptr)); }};

    tutorialStep = 5;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideCover();
        t.HideTap();
    });
    Hud([](IHud& h) { h.SetBackButtonActive(false); });
    co_await WaitSeconds{1};

    tutorialStep = 6; // cut until the container is full
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowCut();
        t.HideTubesMachineMask();
    });
    co_await WaitUntil{[line] { return line()->container() && line()->container()->Fill() > 0.99f; }};

    tutorialStep = 7;
    co_await BackButtonStep();
    co_await WaitSeconds{1};

    tutorialStep = 8; // select the container
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowCover();
        t.ShowContainerMask();
    });
    co_await WaitSeconds{0.05f};
    tutorialStep = 9;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowTapScreen({t.ContainerMaskScreenPosition(), 0});
    });
    line()->AllowOnly(line()->container());
    Hud([](IHud& h) { h.SetBackButtonActive(false); });
    co_await WaitUntil{[=] { return selected(static_cast<Container*>(nullptr)); }};

    tutorialStep = 10;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideCover();
        t.HideContainerMask();
        t.HideTap();
    });
    co_await WaitSeconds{1};

    tutorialStep = 11; // bake
    if (Container* c = line()->container())
        Overlay(tutorialOverlay, [c](ITutorialOverlay& t) { t.ShowTapWorld(c->transform().Position()); });
    {
        // Five bakes also pass: workers may carry jellies off faster than a slow player bakes them, and
        // once the pieces run out no five would ever wait together, with no way back to the machine.
        int baked = 0;
        const ScopedConnection counting = Container::OnBaked.Subscribe([&baked] { ++baked; });
        co_await WaitUntil{[line, &baked] {
            return baked >= SellablesToBake ||
                   (line()->container() && line()->container()->SellablesCount() >= SellablesToBake);
        }};
    }

    tutorialStep = 12;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideTap();
        t.HideCut();
    });
    co_await BackButtonStep();
    co_await WaitSeconds{1};

    tutorialStep = 13; // select the sell area
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowCover();
        t.ShowSellAreaMask();
    });
    co_await WaitSeconds{0.05f};
    tutorialStep = 14;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowTapScreen({t.SellAreaMaskScreenPosition(), 0});
    });
    line()->AllowOnly(line()->sellArea());
    Hud([](IHud& h) { h.SetBackButtonActive(false); });
    co_await WaitUntil{[=] { return selected(static_cast<SellArea*>(nullptr)); }};

    tutorialStep = 15;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideCover();
        t.HideSellAreaMask();
        t.HideTap();
    });
    co_await WaitSeconds{1};

    tutorialStep = 16; // speed the workers up
    if (SellArea* s = line()->sellArea())
        Overlay(tutorialOverlay, [s](ITutorialOverlay& t) { t.ShowTapWorld(s->transform().Position()); });
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) { t.ShowSpeedUpText(); });
    clicksCount = 0;
    for (;;) {
        if (clicksCount >= SpeedUpClicks) break;
        const InputController* input = InputController::Instance;
        if (input && input->GetPointerDownOnScene) ++clicksCount; // presses on UI do not count
        co_await NextFrame{};
    }

    tutorialStep = 17;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideSpeedUpText();
        t.HideTap();
    });
    co_await BackButtonStep();
    co_await WaitSeconds{1};

    tutorialStep = 18;
    IsTutorialFinished = true;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) { t.Hide(); });
    OnTutorialFinished.Raise();
    line()->AllowAll();
    Hud([](IHud& h) {
        h.SetSettingsButtonShown(true);
        ShowArrows(h, true);
    });
    UpdateArrows();
    Log::Info("Tutorial finished");
}
