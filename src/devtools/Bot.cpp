#include "devtools/Bot.h"

#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "economy/CurrencyController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "station/ProductionSegment.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/UpgradeInfoPanel.h"
#include "ui/windows/CompletedWindow.h"
#include "ui/windows/HUD.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/MainMenu.h"
#include "ui/windows/SettingsWindow.h"
#include "ui/windows/TutorialPopupWindow.h"
#include "ui/windows/WelcomeBackWindow.h"

#include <algorithm>
#include <vector>

namespace {

// Pacing: a quick human, never a machine (at most about three taps or one and a half swipes a second).
// Seconds of simulated time unless named otherwise.
constexpr double ReactionMin = 0.15, ReactionMax = 0.35; // from deciding to touching
constexpr double TapHold = 0.08;                         // finger down to up
constexpr double AfterTap = 0.12;                        // from lifting the finger to the next decision
constexpr double SwipeMin = 0.2, SwipeMax = 0.35;        // one cut across the tubes
constexpr int SwipeMoves = 8;                            // pointer moves along a swipe or pull
constexpr double PinPullTime = 0.4;
constexpr double AfterSwipe = 0.15;
constexpr double SettleTime = 1.3;     // a camera blend to a station or line is over by then
constexpr double ReadTime = 1.0;       // a popup is read before it is closed
constexpr double RewardCardTime = 3.5; // the reward card shows the leaderboard climb first
constexpr double LookAgain = 0.5;      // nothing to press yet: the next look round
constexpr float TapJitter = 6;         // pixels around the aimed point

// Work: how long one visit to a station lasts before the bot looks round the line again, in work
// actions there; each station says which of these apply to it.
constexpr VisitLengths Visit = {.least = 4, .most = 14, .longest = 16};
constexpr double RefusedPause = 5; // a purchase out of reach or refused: leave purchases that long

glm::vec2 Screen(glm::vec3 world) {
    return glm::vec2(CameraController::Instance->camera->GetWorldToScreenPoint(world));
}
bool OnScreen(glm::vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < Input::ScreenWidth() && p.y < Input::ScreenHeight();
}
bool OverUi(glm::vec2 p) {
    static std::vector<GameObject*> hits;
    hits.clear();
    if (const EventSystem* events = EventSystem::Current()) events->RaycastAll(p, hits);
    return !hits.empty();
}
// A point of the collider's box on screen and clear of the interface (an arrow may cover its middle):
// the middle first, then points around it inside the box.
bool BoxOnScreen(const GameObject* go, glm::vec2& out) {
    const BoxCollider* box = go ? go->GetComponent<BoxCollider>() : nullptr;
    if (!box || !go->ActiveInHierarchy()) return false;
    const Bounds b = box->GetBounds();
    static constexpr float Offsets[][2] = {{0, 0},        {-0.5f, 0},    {0.5f, 0},
                                           {0, -0.5f},    {0, 0.5f},     {-0.5f, -0.5f},
                                           {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (const auto& o : Offsets) {
        out = Screen(b.center + glm::vec3(o[0] * b.extents.x, 0, o[1] * b.extents.z));
        if (OnScreen(out) && !OverUi(out)) return true;
    }
    return false;
}
bool ButtonOnScreen(const HyperCasualButton* button, glm::vec2& out) {
    if (!button || !button->baseRect || !button->gameObject()->ActiveInHierarchy() || !button->isInteractive)
        return false;
    Canvas::ForceUpdateCanvases(); // the layout may have moved since the last frame
    glm::vec2 c[4];
    button->baseRect->GetScreenCorners(c);
    out = (c[0] + c[2]) * 0.5f;
    return OnScreen(out);
}
// Fully faded in; a closing one fades out at once.
bool PopupOpen(const TutorialPopupWindow* popup) {
    return popup && popup->gameObject()->ActiveInHierarchy() && popup->canvasGroup &&
           popup->canvasGroup->alpha > 0.99f;
}
uint64_t Gold() {
    return CurrencyController::Instance ? CurrencyController::Instance->Gold.Amount : 0;
}
bool Affordable(const ProductionSegment* s) {
    return s && !s->IsFullyUpgraded() && s->Price() <= Gold();
}
// The line's station whose next step is cheapest among those gold covers; none when gold covers none.
ProductionSegment* CheapestAffordable(const ProductionLine* line) {
    if (!line || !line->IsBought) return nullptr;
    ProductionSegment* best = nullptr;
    for (ProductionSegment* s : line->Stations())
        if (Affordable(s) && (!best || s->Price() < best->Price())) best = s;
    return best;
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

double Bot::Reaction() {
    return std::uniform_real_distribution<double>(ReactionMin, ReactionMax)(rng);
}

void Bot::Tap(double t, glm::vec2 p) {
    t += Reaction();
    p = Jitter(p, TapJitter);
    plan.push_back({t, Planned::Down, p});
    plan.push_back({t + TapHold, Planned::Up, p});
    nextThink = t + TapHold + AfterTap;
    ++actions;
}

void Bot::Drag(double t, glm::vec2 from, glm::vec2 to, int steps, double duration) {
    t += Reaction();
    plan.push_back({t, Planned::Down, from});
    for (int i = 1; i <= steps; ++i)
        plan.push_back({t + duration * i / steps, Planned::Move, from + (to - from) * (float(i) / steps)});
    plan.push_back({t + duration + 0.02, Planned::Up, to});
    nextThink = t + duration + AfterSwipe;
    ++actions;
}

void Bot::Think(double now) {
    LevelController* lc = LevelController::Instance;
    if (!lc || !lc->currentLevel || !CameraController::Instance || !CameraController::Instance->camera)
        return Wait(now, LookAgain);
    if (HandleWindows(now)) return;

    // The view changed: let the camera arrive before aiming at anything in it.
    auto* station = dynamic_cast<ProductionSegment*>(lc->CurrentSelectable);
    if (lc->currentProductionLineIndex != viewLine || station != viewStation) {
        viewLine = lc->currentProductionLineIndex;
        viewStation = station;
        movedAt = now;
        worked = 0;
    }
    if (now - movedAt < SettleTime) return Wait(now, movedAt + SettleTime - now);

    if (lc->IsTutorialRunning()) {
        if (!FollowTutorial(now, lc->tutorialStep)) Wait(now, 0.25);
        return;
    }

    const Level* level = lc->currentLevel;
    ProductionLine* line = lc->CurrentProductionLine();
    if (!line) return Wait(now, LookAgain);
    glm::vec2 p;

    // The next line as soon as gold covers it.
    int newest = -1, next = -1;
    for (size_t i = 0; i < level->ProductionLines.size(); ++i) {
        const ProductionLine* l = level->ProductionLines[i];
        if (l && l->IsBought) newest = static_cast<int>(i);
        if (l && !l->IsBought && next < 0) next = static_cast<int>(i);
    }
    if (next >= 0 && level->ProductionLines[next]->price <= Gold() && now >= buyingPausedUntil) {
        if (GoToLine(now, next)) return;
        if (station && HUD::Instance && ButtonOnScreen(HUD::Instance->backButton, p)) return Tap(now, p);
        if (!station && BoxOnScreen(line->placeholder.container, p)) return Tap(now, p);
        buyingPausedUntil = now + RefusedPause; // out of reach from here: play on meanwhile
    }

    // The cheapest upgrade gold covers: on this line, else on the nearest line that has one.
    if (now >= upgradesPausedUntil) {
        const int at = lc->currentProductionLineIndex;
        const int count = static_cast<int>(level->ProductionLines.size());
        int target = -1;
        for (int d = 0; d < count && target < 0; ++d)
            for (int index : {at - d, at + d})
                if (target < 0 && CheapestAffordable(level->GetProductionLine(index))) target = index;
        if (target >= 0) {
            if (GoToLine(now, target)) return;
            if (BuyUpgrade(now, station, CheapestAffordable(line))) return;
            upgradesPausedUntil = now + RefusedPause; // out of reach from here: play on meanwhile
        }
    }

    // Otherwise work the newest line: it pays the most for a product.
    if (newest < 0) return Wait(now, LookAgain);
    if (GoToLine(now, newest)) return;
    Work(now, line, station);
}

// The tutorial's closing card, the welcome-back card, the reward card of a completed line and the
// level map; loading and settings wait.
bool Bot::HandleWindows(double now) {
    glm::vec2 p;
    const auto readFirst = [&](double seconds) {
        if (windowSince < 0) windowSince = now;
        if (now - windowSince >= seconds) return false;
        Wait(now, windowSince + seconds - now);
        return true;
    };
    // A card read, then closed with its one button.
    const auto readAndClose = [&](const HyperCasualButton* button) {
        if (readFirst(ReadTime)) return true;
        if (ButtonOnScreen(button, p))
            Tap(now, p), windowSince = -1;
        else
            Wait(now, LookAgain);
        return true;
    };
    if (TutorialPopupWindow* popup = TutorialPopupWindow::Instance; PopupOpen(popup))
        return readAndClose(popup->closeButton);
    if (WelcomeBackWindow* back = WelcomeBackWindow::Instance; back && back->IsOpen())
        return readAndClose(back->button);
    if (CompletedWindow* card = CompletedWindow::Instance; card && card->IsOpen()) {
        if (readFirst(RewardCardTime)) return true;
        // Tapping on time, the needle somewhere: the multiplier is what it is.
        if (ButtonOnScreen(card->multiRewardButton, p) || ButtonOnScreen(card->nextButton, p)) {
            Tap(now, p);
            windowSince = now; // the count-down runs before the card goes
        } else {
            Wait(now, LookAgain);
        }
        return true;
    }
    // The level map between levels: a look at it, then tap to play.
    if (MainMenu* menu = MainMenu::Instance; menu && menu->IsOpen()) {
        if (readFirst(ReadTime)) return true;
        if (ButtonOnScreen(menu->tapToPlayButton, p)) {
            Tap(now, p);
            windowSince = now; // the menu closes as the HUD opens
        } else {
            Wait(now, LookAgain);
        }
        return true;
    }
    windowSince = -1;
    if ((LoadingWindow::Instance && LoadingWindow::Instance->IsOpen()) ||
        (SettingsWindow::Instance && SettingsWindow::Instance->IsOpen())) {
        Wait(now, LookAgain);
        return true;
    }
    return false;
}

// Moves one step towards the line (back to the line view, then an arrow). False once there.
bool Bot::GoToLine(double now, int index) {
    LevelController* lc = LevelController::Instance;
    HUD* hud = HUD::Instance;
    const int at = lc->currentProductionLineIndex;
    if (at == index) return false;
    glm::vec2 p;
    if (!hud) {
        Wait(now, LookAgain);
    } else if (lc->CurrentSelectable) {
        if (ButtonOnScreen(hud->backButton, p))
            Tap(now, p);
        else
            Wait(now, LookAgain);
    } else if (ButtonOnScreen(at < index ? hud->ArrowButtons.arrowUp : hud->ArrowButtons.arrowDown, p)) {
        Tap(now, p);
    } else {
        Wait(now, LookAgain);
    }
    return true;
}

// One step towards buying the station's next upgrade on the current line. False when the station or
// its button is out of reach, or the last press bought nothing.
bool Bot::BuyUpgrade(double now, ProductionSegment* selected, ProductionSegment* station) {
    HUD* hud = HUD::Instance;
    if (!hud) return false;
    glm::vec2 p;
    if (selected == station) {
        if (!hud->UpgradeInfoPanel || !ButtonOnScreen(hud->UpgradeInfoPanel->upgradeButton, p)) return false;
        // Pressed before at this gold and nothing was bought: the game refuses it; leave it a while.
        if (refusedStation == station && refusedGold == Gold()) {
            refusedStation = nullptr;
            return false;
        }
        refusedStation = station;
        refusedGold = Gold();
        Tap(now, p);
        return true;
    }
    refusedStation = nullptr;
    if (selected) {
        if (!ButtonOnScreen(hud->backButton, p)) return false;
        Tap(now, p);
        return true;
    }
    if (!BoxOnScreen(station->gameObject(), p)) return false;
    Tap(now, p);
    return true;
}

void Bot::Work(double now, ProductionLine* line, ProductionSegment* station) {
    glm::vec2 p;
    if (station) {
        if (WorkAtStation(now, station, false)) return;
        // The visit is over: back to the line view to look round.
        if (HUD::Instance && ButtonOnScreen(HUD::Instance->backButton, p)) return Tap(now, p);
        return Wait(now, LookAgain);
    }
    ProductionSegment* target = line->NeediestStation();
    if (target && BoxOnScreen(target->gameObject(), p)) return Tap(now, p);
    Wait(now, LookAgain);
}

// Presses the one thing each step waits for.
bool Bot::FollowTutorial(double now, int step) {
    LevelController* lc = LevelController::Instance;
    ProductionLine* line = lc->CurrentProductionLine();
    if (!line) return false;
    ProductionSegment* selected = dynamic_cast<ProductionSegment*>(lc->CurrentSelectable);
    glm::vec2 p;
    const auto tap = [&](const GameObject* go) { return BoxOnScreen(go, p) && (Tap(now, p), true); };
    const auto tapStation = [&](const ProductionSegment* s) { return s && tap(s->gameObject()); };
    switch (step) {
    case 1:
        return tap(line->placeholder.container);
    case 4:
        return tapStation(line->OnlyAllowed());
    case 6:
        return selected && WorkAtStation(now, selected, true);
    case 7:
    case 12:
    case 17:
        return HUD::Instance && ButtonOnScreen(HUD::Instance->backButton, p) && (Tap(now, p), true);
    case 9:
        return tapStation(line->OnlyAllowed());
    case 11:
    case 16:
        return selected && WorkAtStation(now, selected, true);
    case 14:
        return tapStation(line->OnlyAllowed());
    default:
        return false;
    }
}

// One work action at the selected station, by its gestures; false when this visit has done enough.
bool Bot::WorkAtStation(double now, ProductionSegment* station, bool tutorial) {
    if (!tutorial && station->VisitDone(worked, Visit)) return false;
    gestures.Clear();
    station->AddGestures(gestures);
    // A pull: along its way out and beyond.
    for (const PlayGestures::Pull& pull : gestures.pulls) {
        const glm::vec2 from = Screen(pull.from);
        const glm::vec2 to = Screen(pull.to);
        if (!OnScreen(from)) continue;
        ++worked;
        Drag(now, from, from + (to - from) * 3.f, SwipeMoves, PinPullTime);
        return true;
    }
    if (!gestures.swipes.empty()) {
        ++worked;
        const auto& swipe =
            gestures.swipes[std::uniform_int_distribution<size_t>(0, gestures.swipes.size() - 1)(rng)];
        const float rise = std::uniform_real_distribution<float>(swipe.lowest, swipe.highest)(rng);
        glm::vec2 a = Screen(swipe.from + glm::vec3(0, rise, 0)),
                  b = Screen(swipe.to + glm::vec3(0, rise, 0));
        if (worked % 2) std::swap(a, b);
        Drag(now, a, b, SwipeMoves, std::uniform_real_distribution<double>(SwipeMin, SwipeMax)(rng));
        return true;
    }
    glm::vec2 p;
    if (!gestures.tap || !BoxOnScreen(station->gameObject(), p)) return false;
    ++worked;
    Tap(now, p);
    return true;
}
