// The first-run tutorial: one routine of the level controller that walks a new player through the
// selected line — buy it, pay one upgrade, pull a pin, cut tubes until the container is full, bake
// five jellies, speed the workers up — covering the screen except for the one thing to press at each
// step.
//
//   step  shows                                   waits until
//    1    tap hint below the centre; Back greyed   the line is bought
//    4    cover, tubes machine cut-out, tap        the tubes machine is selected
//    6    tap hint on the upgrade button           the machine's next upgrade step is paid
//    7    pull hint along a pin's way out          a pin is pulled out (none in: at once)
//    8    cut hint                                 the container is full (Fill > 0.99)
//    9    back-button step                         a line selection (or the line view)
//   11    cover, container cut-out, tap            the container is selected
//   13    tap hint over the container              more than four jellies wait
//   14    back-button step                         a line selection (or the line view)
//   16    cover, sell-area cut-out, tap            the sell area is selected
//   18    tap hint over the sell area, caption     eleven presses on the scene
//   19    back-button step                         a line selection (or the line view)
//   20    the closing popup; everything allowed again, the tutorial marked finished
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
#include "tube/Pin.h"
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

// Upgrade steps paid so far: levels reached and the progress into the next.
int PaidSteps(const TubesMachine& machine) {
    const IUpgradeable::Upgrade* next = machine.CurrentUpgrade();
    return machine.currentUpgradeIndex * 1000 + (next ? next->CurrentProgress() : 0);
}

const Pin* PinInPlace(const TubesMachine& machine) {
    for (const Pin* pin : machine.pins)
        if (pin && !pin->IsPulledOut && pin->gameObject()->ActiveInHierarchy()) return pin;
    return nullptr;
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
    // Back shows only in a station's view: a player already back in the line view is done.
    co_await WaitUntil{[this] { return backButtonClicked || !CurrentSelectable; }};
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

    tutorialStep = 6; // pay one upgrade step on the panel
    TubesMachine* machine = line()->tubesMachine();
    const int paidBefore = machine ? PaidSteps(*machine) : 0;
    if (machine && machine->CurrentUpgrade()) {
        const IHud* hud = IHud::Current();
        const glm::vec2 button = hud ? hud->UpgradeButtonScreenPoint() : glm::vec2(0);
        Overlay(tutorialOverlay, [button](ITutorialOverlay& t) {
            t.ShowTapScreen({t.ScreenToLocal(button), 0});
        });
        co_await WaitUntil{[machine, paidBefore] { return PaidSteps(*machine) != paidBefore; }};
        Overlay(tutorialOverlay, [](ITutorialOverlay& t) { t.HideTap(); });
    }

    tutorialStep = 7; // pull a pin out
    const Pin* pin = machine ? PinInPlace(*machine) : nullptr;
    if (pin) {
        const glm::vec3 from = pin->transform().Position();
        const glm::vec3 to = from - pin->transform().Forward(); // it comes out backwards
        Overlay(tutorialOverlay, [from, to](ITutorialOverlay& t) { t.ShowPullWorld(from, to); });
        const int pulled = machine->PinsPulled();
        co_await WaitUntil{[machine, pulled] { return machine->PinsPulled() > pulled; }}; // any pin will do
        Overlay(tutorialOverlay, [](ITutorialOverlay& t) { t.HidePull(); });
    }

    tutorialStep = 8; // cut until the container is full
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowCut();
        t.HideTubesMachineMask();
    });
    co_await WaitUntil{[line] { return line()->container() && line()->container()->Fill() > 0.99f; }};

    tutorialStep = 9;
    co_await BackButtonStep();
    co_await WaitSeconds{1};

    tutorialStep = 10; // select the container
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowCover();
        t.ShowContainerMask();
    });
    co_await WaitSeconds{0.05f};
    tutorialStep = 11;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowTapScreen({t.ContainerMaskScreenPosition(), 0});
    });
    line()->AllowOnly(line()->container());
    Hud([](IHud& h) { h.SetBackButtonActive(false); });
    co_await WaitUntil{[=] { return selected(static_cast<Container*>(nullptr)); }};

    tutorialStep = 12;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideCover();
        t.HideContainerMask();
        t.HideTap();
    });
    co_await WaitSeconds{1};

    tutorialStep = 13; // bake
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

    tutorialStep = 14;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideTap();
        t.HideCut();
    });
    co_await BackButtonStep();
    co_await WaitSeconds{1};

    tutorialStep = 15; // select the sell area
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowCover();
        t.ShowSellAreaMask();
    });
    co_await WaitSeconds{0.05f};
    tutorialStep = 16;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.ShowTapScreen({t.SellAreaMaskScreenPosition(), 0});
    });
    line()->AllowOnly(line()->sellArea());
    Hud([](IHud& h) { h.SetBackButtonActive(false); });
    co_await WaitUntil{[=] { return selected(static_cast<SellArea*>(nullptr)); }};

    tutorialStep = 17;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideCover();
        t.HideSellAreaMask();
        t.HideTap();
    });
    co_await WaitSeconds{1};

    tutorialStep = 18; // speed the workers up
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

    tutorialStep = 19;
    Overlay(tutorialOverlay, [](ITutorialOverlay& t) {
        t.HideSpeedUpText();
        t.HideTap();
    });
    co_await BackButtonStep();
    co_await WaitSeconds{1};

    tutorialStep = 20;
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
