/*
 * The tests drive a built scene the way a player does, with presses and releases at world points,
 * and then read back the controller, the lines, the gold, the log and the save store. A test first
 * prepares what loading will read or what must be listening, then calls Build, and only afterwards
 * acts on the scene. Selection, buying and grabbing are checked both where they must work and
 * where they must do nothing. The save tests lose focus to trigger a save, then call Build again
 * on the same store to see what a restart brings back.
 */
#include "../station/HudSpy.h"
#include "LevelControllerFixture.h"

#include "container/Container.h"
#include "input/PlayerController.h"
#include "platform/core/Event.h"
#include "platform/physics/SphereCollider.h"
#include "sell/SellArea.h"
#include "tube/Moveable.h"
#include "tube/TubesMachine.h"

#include <algorithm>
#include <vector>

using namespace leveltest;

namespace {

// The second line stands behind the first, inside the first line's view.
void SecondLineInView(Json& j) {
    j["lines"][1]["position"] = {0.0, 0.0, 8.0};
}

// Compares the whole text and searches all captured lines, not just the newest, so a message
// logged anywhere earlier in the test also counts.
bool Logged(const std::string& text) {
    const std::vector<LogLine> lines = Log::Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
}

TEST_F(LevelControllerTest, APressSelectsAStationOfTheSelectedLineOnly) {
    // Has to come before Build, because the bought lines are read from this key while loading. A
    // line that is not bought shows its placeholder instead of its stations, so both lines are
    // owned here.
    SaveStore::Save("PL_0", std::vector<int32_t>{0, 1});
    Build(SecondLineInView);
    int selections = 0;
    ScopedConnection c = LevelController::OnNewSelectable.Subscribe([&] { ++selections; });
    const uint32_t selectables = controller->selectablesLayer;

    // Another line's station under the pointer: nothing happens.
    Container* other = Line(1)->container();
    // Proves that the ray really reaches the other line's station. Without this, the null
    // selection below could simply mean that the tap missed.
    ASSERT_EQ(RayHit(BoxCenter(other->gameObject()), selectables), other->gameObject());
    Tap(BoxCenter(other->gameObject()));
    EXPECT_EQ(controller->CurrentSelectable, nullptr);
    EXPECT_EQ(selections, 0);

    Container* own = Line(0)->container();
    Tap(BoxCenter(own->gameObject()));
    EXPECT_EQ(controller->CurrentSelectable, own);
    EXPECT_EQ(selections, 1);
    Frames(30); // the selection delay
    EXPECT_TRUE(own->IsSelected());

    // In station view a press on another station changes nothing; the back button returns.
    Tap(BoxCenter(Line(0)->sellArea()->gameObject()));
    // The press on the sell area must neither move the selection nor raise the event a second
    // time, so the count stays at 1.
    EXPECT_EQ(controller->CurrentSelectable, own);
    EXPECT_EQ(selections, 1);
    controller->SelectCurrentLine();
    EXPECT_EQ(controller->CurrentSelectable, nullptr);
    EXPECT_FALSE(own->IsSelected());
}

TEST_F(LevelControllerTest, APressOnThePlaceholderBuysOnlyTheSelectedLine) {
    Build(SecondLineInView);
    std::vector<int> started;
    ScopedConnection c = controller->OnLevelStart.Subscribe([&](int l) { started.push_back(l); });
    const uint32_t buyable = controller->buyableLayer;

    GameObject* secondPlaceholder = Line(1)->placeholder.container;
    // The placeholder is hit by the ray, so the refusal that follows comes from the line not being
    // selected, not from a missed tap.
    ASSERT_EQ(RayHit(BoxCenter(secondPlaceholder), buyable), secondPlaceholder);
    Tap(BoxCenter(secondPlaceholder));
    EXPECT_FALSE(Line(1)->IsBought);
    EXPECT_TRUE(started.empty());

    // The first line is free.
    Tap(BoxCenter(Line(0)->placeholder.container));
    EXPECT_TRUE(Line(0)->IsBought);
    EXPECT_TRUE(Line(0)->IsActive());
    // The price is zero, so the starting 50 gold is left whole.
    EXPECT_EQ(Gold().Amount, 50u);
    EXPECT_EQ(started, std::vector<int>{1});
    EXPECT_TRUE(Logged("OnLevelStart: 1"));

    controller->SelectLine(1);
    Frames(40);
    // One gold short must be refused without taking anything. The exact price is then accepted and
    // leaves 0, so the two cases together pin the boundary.
    Gold().Amount = Line(1)->price - 1;
    Tap(BoxCenter(secondPlaceholder));
    EXPECT_FALSE(Line(1)->IsBought);
    EXPECT_EQ(Gold().Amount, Line(1)->price - 1);

    Gold().Amount = Line(1)->price;
    Tap(BoxCenter(secondPlaceholder));
    EXPECT_TRUE(Line(1)->IsBought);
    EXPECT_EQ(Gold().Amount, 0u);
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Logged("OnLevelStart: 2"));
    EXPECT_EQ(level->boughtProductionLines, (std::vector<int32_t>{0, 1}));
}

TEST_F(LevelControllerTest, ArrowsFollowTheSelectedLineAndHideAtBothEnds) {
    bool up = false, down = false;
    int mainGroups = 0, lineSelections = 0;
    std::function<void()> upClick, downClick;
    // In front of the HUD, which registers itself when the scene is built.
    HudSpy hud;
    // The spy keeps only the latest state of each arrow; whatever is not Up is stored as Down.
    hud.arrowShown = [&](IHud::Arrow a, bool shown) { (a == IHud::Arrow::Up ? up : down) = shown; };
    hud.arrowAction = [&](IHud::Arrow a, std::function<void()> action) {
        (a == IHud::Arrow::Up ? upClick : downClick) = std::move(action);
    };
    hud.showMainGroup = [&] { ++mainGroups; };
    // Passed to Build as a hook, so the spy is in place before loading selects its first line. The
    // first check and both counters rely on seeing that selection.
    const auto spies = [&](LevelController&) { hud.Install(); };
    ScopedConnection c = LevelController::OnLineSelected.Subscribe([&] { ++lineSelections; });
    Build({}, spies);

    struct Expect {
        const char* after;
        int line;
        bool up, down;
    };
    const auto check = [&](const Expect& e) {
        SCOPED_TRACE(e.after);
        EXPECT_EQ(controller->currentProductionLineIndex, e.line);
        EXPECT_EQ(up, e.up);
        EXPECT_EQ(down, e.down);
        EXPECT_EQ(Line(e.line)->IsSelected(), true);
    };
    check({"load", 0, true, false});
    ASSERT_TRUE(upClick);
    const int last = static_cast<int>(level->ProductionLines.size()) - 1;
    ASSERT_GE(last, 2);
    for (int i = 1; i <= last; ++i) {
        upClick();
        check({i < last ? "up" : "up to the last line", i, i < last, true});
    }
    downClick();
    check({"down", last - 1, true, true});
    // One selection comes from loading, one from each of the `last` up clicks and one from the
    // down click. With last = 2 that makes 1 + 2 + 1 = 4.
    EXPECT_EQ(mainGroups, last + 2);
    EXPECT_EQ(lineSelections, last + 2);
}

// Counts the two movement calls, so a test can tell a single grab and release from repeated or
// missing ones.
struct Grip : Moveable {
    int starts = 0, stops = 0;
    void StartMovement() override { ++starts; }
    void StopMovement() override { ++stops; }
};

TEST_F(LevelControllerTest, APressGrabsAMoveableAndTheReleaseLetsGo) {
    Build();
    EXPECT_FALSE(controller->TryClearMoveable()); // nothing grabbed

    GameObject* go = scene->CreateObject("Pin");
    go->SetLayer(Layers::NameToLayer("Moveable"));
    go->transform().SetPosition({0.5f, 4, -4});
    // The radius of 0.2 matters for the last tap of this test: 0.8 to the side is well outside the
    // sphere.
    go->AddComponent<SphereCollider>()->SetRadius(0.2f);
    Grip* grip = go->AddComponent<Grip>();
    PlayerController* player = PlayerController::Inctance;

    Press(go->transform().Position());
    EXPECT_EQ(controller->CurrentMoveable(), grip);
    EXPECT_EQ(grip->starts, 1);
    // The player controller stops being free for as long as something is held, so the release has
    // to set it back.
    EXPECT_FALSE(player->IsFree);
    Release(go->transform().Position());
    EXPECT_EQ(controller->CurrentMoveable(), nullptr);
    EXPECT_EQ(grip->stops, 1);
    EXPECT_TRUE(player->IsFree);

    // A press beside it grabs nothing, and its release changes nothing.
    Tap(go->transform().Position() + glm::vec3(0.8f, 0, 0));
    EXPECT_EQ(grip->starts, 1);
    EXPECT_EQ(grip->stops, 1);
    EXPECT_TRUE(player->IsFree);
}

// The tutorial stand-in: runs until `done`, then marks itself finished as the real one ends.
TEST_F(LevelControllerTest, LoadAndSaveRoundTripTheSelectedLineTutorialFlagAndBoughtLines) {
    Build();
    Tap(BoxCenter(Line(0)->placeholder.container));
    // Seven more than the price, so that exactly 7 is left after buying and can be recognised in
    // the save and after the restart.
    Gold().Amount = Line(2)->price + 7;
    controller->SelectLine(2);
    Frames(40);
    Tap(BoxCenter(Line(2)->placeholder.container));
    ASSERT_TRUE(Line(2)->IsBought);
    // Set by hand so that the save records a finished tutorial without playing one.
    controller->IsTutorialFinished = true;
    scene->NotifyFocusLost();

    // The fallback of -1 is no valid line, so a key that was never written fails the check instead
    // of passing by chance.
    EXPECT_EQ(SaveStore::Load("prodLine", int32_t{-1}), 2);
    EXPECT_EQ(SaveStore::Load("IsTutorialFinished", false), true);
    EXPECT_EQ(SaveStore::Load("PL_0", std::vector<int32_t>{}), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(SaveStore::Load("GoldAmount", uint64_t{0}), 7u);

    // A finished tutorial does not start again, even where one is allowed.
    Build([](Json& j) { j["levelController"]["isTutorialAllowed"] = true; });
    EXPECT_EQ(controller->currentProductionLineIndex, 2);
    EXPECT_TRUE(Line(2)->IsSelected());
    EXPECT_TRUE(controller->IsTutorialFinished);
    EXPECT_FALSE(controller->IsTutorialRunning());
    // A tutorial that starts is already at step 1 after loading, so 0 shows that this one never
    // began.
    EXPECT_EQ(controller->tutorialStep, 0);
    EXPECT_EQ(level->boughtProductionLines, (std::vector<int32_t>{0, 2}));
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(Line(i)->IsBought, i != 1) << i;
        EXPECT_EQ(Line(i)->IsActive(), i != 1) << i;
    }
    EXPECT_EQ(Gold().Amount, 7u);
}

TEST_F(LevelControllerTest, FocusLostDuringTheTutorialWritesNothing) {
    bool up = false;
    HudSpy hud; // in front of the HUD: it sees the up arrow shown, and passes the rest on
    // The flag latches: showing the up arrow sets it, and hiding the arrow does not clear it. That
    // is why the test resets it by hand before buying.
    hud.arrowShown = [&](IHud::Arrow a, bool shown) {
        if (a == IHud::Arrow::Up && shown)
            up = true;
        else
            HUD::Instance->SetArrowShown(a, shown);
    };
    const auto watchArrow = [&](LevelController&) { hud.Install(); };
    const auto allowed = [](Json& j) { j["levelController"]["isTutorialAllowed"] = true; };
    Build(allowed, watchArrow);
    EXPECT_TRUE(controller->IsTutorialRunning());
    EXPECT_EQ(controller->tutorialStep, 1);

    up = false; // the tutorial's first step hid the arrows; buying leaves them to it
    Tap(BoxCenter(Line(0)->placeholder.container));
    ASSERT_TRUE(Line(0)->IsBought);
    EXPECT_FALSE(up);
    Gold().Amount = 777;
    scene->NotifyFocusLost();
    // Each load gets a fallback that a real save would not return, such as 1 gold against the 777
    // held, so getting the fallback back means the key is absent.
    EXPECT_EQ(SaveStore::Load("prodLine", int32_t{-1}), -1);
    EXPECT_EQ(SaveStore::Load("PL_0", std::vector<int32_t>{-1}), std::vector<int32_t>{-1});
    EXPECT_EQ(SaveStore::Load("GoldAmount", uint64_t{1}), 1u);

    // A restart plays the tutorial again from the last save (none: a new player's 50 gold).
    Build(allowed, watchArrow);
    EXPECT_TRUE(controller->IsTutorialRunning());
    EXPECT_EQ(controller->tutorialStep, 1);
    EXPECT_FALSE(Line(0)->IsBought);
    EXPECT_EQ(Gold().Amount, 50u);
}

TEST_F(LevelControllerTest, FullyUpgradingTheSelectedLineCompletesItsLevel) {
    Build();
    std::vector<int> completed;
    ScopedConnection c = controller->OnLevelComplete.Subscribe([&](int l) { completed.push_back(l); });
    Tap(BoxCenter(Line(0)->placeholder.container));
    // The loops below stop only at the full upgrade, so the gold must outlast every step. If it
    // ran out, they would spin forever.
    Gold().Amount = 1'000'000'000;
    // The casts give the three station types one common pointer type, which the braced list needs.
    for (ProductionSegment* s : {static_cast<ProductionSegment*>(Line(0)->tubesMachine()),
                                 static_cast<ProductionSegment*>(Line(0)->container()),
                                 static_cast<ProductionSegment*>(Line(0)->sellArea())})
        while (!s->IsFullyUpgraded())
            s->TryToUpgrade();
    // Three stations are upgraded in turn, yet the level may complete just once, when the last of
    // them is full.
    EXPECT_EQ(completed, std::vector<int>{1});
    EXPECT_TRUE(Logged("OnLevelComplete: 1"));
}

} // namespace
