#include "devtools/Bot.h"

#include "container/Container.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "economy/CurrencyController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "line/ProductionLine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "sell/SellArea.h"
#include "tube/Pin.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/UpgradeInfoPanel.h"
#include "ui/windows/HUD.h"
#include "ui/windows/TutorialPopupWindow.h"

namespace {

constexpr double SettleTime = 1.3; // a camera blend to a station or line is over by then
constexpr int SwipesPerVisit = 14;
constexpr int BakeTapsPerVisit = 16;
constexpr int SpeedUpTapsPerVisit = 14;

glm::vec2 Screen(glm::vec3 world) {
    return glm::vec2(CameraController::Instance->camera->GetWorldToScreenPoint(world));
}
bool BoxOnScreen(const GameObject* go, glm::vec2& out) {
    const BoxCollider* box = go ? go->GetComponent<BoxCollider>() : nullptr;
    if (!box || !CameraController::Instance || !CameraController::Instance->camera) return false;
    out = Screen(box->GetBounds().center);
    return true;
}
bool ButtonOnScreen(const HyperCasualButton* button, glm::vec2& out) {
    if (!button || !button->baseRect || !button->gameObject()->ActiveInHierarchy()) return false;
    Canvas::ForceUpdateCanvases(); // the layout may have moved since the last frame
    glm::vec2 c[4];
    button->baseRect->GetScreenCorners(c);
    out = (c[0] + c[2]) * 0.5f;
    return true;
}
// Fully faded in; a closing one fades out at once.
bool PopupOpen(const TutorialPopupWindow* popup) {
    return popup->gameObject()->ActiveInHierarchy() && popup->canvasGroup &&
           popup->canvasGroup->alpha > 0.99f;
}
uint64_t Gold() {
    return CurrencyController::Instance ? CurrencyController::Instance->Gold.Amount : 0;
}
bool Affordable(const ProductionSegment* s) {
    return s && !s->IsFullyUpgraded() && s->Price() > 0 && s->Price() <= Gold();
}

} // namespace

void Bot::Update(double time) {
    if (plan.empty() && time >= nextThink) Think(time);
    while (!plan.empty() && plan.front().t <= time + 1e-9) {
        const Planned e = plan.front();
        plan.pop_front();
        if (e.kind == Planned::Move)
            Input::QueueMouseMove(e.p.x, e.p.y);
        else
            Input::QueueMouseButton(0, e.kind == Planned::Down, e.p.x, e.p.y);
    }
}

glm::vec2 Bot::Jitter(glm::vec2 p, float pixels) {
    std::uniform_real_distribution<float> d(-pixels, pixels);
    return p + glm::vec2(d(rng), d(rng));
}

void Bot::Tap(double t, glm::vec2 p) {
    p = Jitter(p, 6);
    plan.push_back({t, Planned::Down, p});
    plan.push_back({t + 0.08, Planned::Up, p});
    nextThink = t + 0.2;
    ++actions;
}

void Bot::Drag(double t, glm::vec2 from, glm::vec2 to, int steps, double duration) {
    plan.push_back({t, Planned::Down, from});
    for (int i = 1; i <= steps; ++i)
        plan.push_back({t + duration * i / steps, Planned::Move, from + (to - from) * (float(i) / steps)});
    plan.push_back({t + duration + 0.02, Planned::Up, to});
    nextThink = t + duration + 0.15;
    ++actions;
}

void Bot::Think(double now) {
    LevelController* lc = LevelController::Instance;
    HUD* hud = HUD::Instance;
    if (!lc || !lc->currentLevel || !CameraController::Instance) return Wait(now, 0.5);
    glm::vec2 p;

    if (TutorialPopupWindow* popup = TutorialPopupWindow::Instance; popup && PopupOpen(popup)) {
        if (ButtonOnScreen(popup->closeButton, p)) return Tap(now + 0.8, p);
        return Wait(now, 0.5);
    }
    if (lc->IsTutorialRunning()) {
        if (!FollowTutorial(now, lc->tutorialStep)) Wait(now, 0.25);
        return;
    }

    ProductionLine* line = lc->CurrentProductionLine();
    if (!line) return Wait(now, 0.5);
    auto* station = dynamic_cast<ProductionSegment*>(lc->CurrentSelectable);
    if (station != selected) {
        selected = station;
        selectedAt = now;
        worked = 0;
    }
    if (station) {
        if (now - selectedAt < SettleTime) return Wait(now, selectedAt + SettleTime - now);
        return WorkAtStation(now, station);
    }

    // Line view.
    const ProductionLine* next = lc->currentLevel->GetProductionLine(lc->currentProductionLineIndex + 1);
    if (!line->IsBought) {
        if (line->price <= Gold() && BoxOnScreen(line->placeholder.container, p)) return Tap(now, p);
        // Not yet: back to the line that earns.
        if (lc->currentProductionLineIndex > 0 && hud && ButtonOnScreen(hud->ArrowButtons.arrowDown, p)) {
            selectedAt = now;
            Tap(now, p);
            return Wait(now, SettleTime + 20); // earn a while before looking again
        }
        return Wait(now, 1);
    }
    if (next && !next->IsBought && next->price <= Gold() && hud &&
        ButtonOnScreen(hud->ArrowButtons.arrowUp, p)) {
        Tap(now, p);
        return Wait(now, SettleTime);
    }
    if (next && next->IsBought && hud && ButtonOnScreen(hud->ArrowButtons.arrowUp, p)) {
        Tap(now, p); // work the newest line
        return Wait(now, SettleTime);
    }
    const Station order[] = {Station::Tubes, Station::Container, Station::Sell};
    const Station which = order[stationTurn++ % 3];
    const ProductionSegment* target =
        which == Station::Tubes       ? static_cast<ProductionSegment*>(line->tubesMachine)
        : which == Station::Container ? static_cast<ProductionSegment*>(line->container)
                                      : static_cast<ProductionSegment*>(line->sellArea);
    if (target && BoxOnScreen(target->gameObject(), p)) return Tap(now, p);
    Wait(now, 0.5);
}

// Presses the one thing each step waits for.
bool Bot::FollowTutorial(double now, int step) {
    LevelController* lc = LevelController::Instance;
    ProductionLine* line = lc->CurrentProductionLine();
    if (!line) return false;
    glm::vec2 p;
    switch (step) {
    case 1:
        return BoxOnScreen(line->placeholder.container, p) && (Tap(now, p), true);
    case 4:
        return line->tubesMachine && BoxOnScreen(line->tubesMachine->gameObject(), p) && (Tap(now, p), true);
    case 6:
        if (!line->tubesMachine) return false;
        WorkAtStation(now, line->tubesMachine);
        return true;
    case 7:
    case 12:
    case 17:
        return HUD::Instance && ButtonOnScreen(HUD::Instance->backButton, p) && (Tap(now + 0.3, p), true);
    case 9:
        return line->container && BoxOnScreen(line->container->gameObject(), p) && (Tap(now, p), true);
    case 11:
        return line->container && BoxOnScreen(line->container->gameObject(), p) && (Tap(now + 0.2, p), true);
    case 14:
        return line->sellArea && BoxOnScreen(line->sellArea->gameObject(), p) && (Tap(now, p), true);
    case 16:
        return line->sellArea && BoxOnScreen(line->sellArea->gameObject(), p) && (Tap(now + 0.2, p), true);
    default:
        return false;
    }
}

void Bot::WorkAtStation(double now, ProductionSegment* station) {
    HUD* hud = HUD::Instance;
    glm::vec2 p;
    LevelController* lc = LevelController::Instance;
    const bool tutorial = lc && lc->IsTutorialRunning();
    if (!tutorial && Affordable(station) && hud && hud->UpgradeInfoPanel &&
        ButtonOnScreen(hud->UpgradeInfoPanel->upgradeButton, p))
        return Tap(now + 0.15, p);

    if (auto* tubes = dynamic_cast<TubesMachine*>(station)) {
        if (tutorial || worked < SwipesPerVisit) {
            ++worked;
            // A pin still in: pull it, along its way out and beyond.
            for (Pin* pin : tubes->pins)
                if (pin && !pin->IsPulledOut && pin->gameObject()->ActiveInHierarchy()) {
                    const glm::vec2 from = Screen(pin->transform().Position());
                    const glm::vec2 to = Screen(pin->pulloutWorldPoint);
                    return Drag(now + 0.1, from, from + (to - from) * 3.f, 8, 0.4);
                }
            std::vector<const TubeExtruder*> live;
            for (const TubeExtruder* e : tubes->tubeExtruders)
                if (e && e->gameObject()->ActiveInHierarchy()) live.push_back(e);
            if (live.empty()) return Wait(now, 0.5);
            const TubeExtruder* e = live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng)];
            const glm::vec3 nozzle = e->transform().Position();
            const float drop = std::uniform_real_distribution<float>(-0.55f, -0.3f)(rng);
            glm::vec2 a = Screen(nozzle + glm::vec3(-0.6f, drop, 0)),
                      b = Screen(nozzle + glm::vec3(0.6f, drop, 0));
            if (worked % 2) std::swap(a, b);
            return Drag(now + 0.25, a, b, 6, 0.2);
        }
    } else if (auto* container = dynamic_cast<Container*>(station)) {
        if (worked < BakeTapsPerVisit && (tutorial || container->PiecesCount() > 0) &&
            BoxOnScreen(container->gameObject(), p)) {
            ++worked;
            return Tap(now + 0.2, p);
        }
    } else if (auto* sell = dynamic_cast<SellArea*>(station)) {
        if (worked < SpeedUpTapsPerVisit && BoxOnScreen(sell->gameObject(), p)) {
            ++worked;
            return Tap(now + 0.25, p);
        }
    }
    if (tutorial) return Wait(now, 0.25);
    if (hud && ButtonOnScreen(hud->backButton, p)) return Tap(now + 0.2, p);
    Wait(now, 0.5);
}
