// The first-run tutorial in the game's own scene (data/level.json with the tutorial allowed), played
// through the real pointer path: each step waits for its condition, only its station can be picked,
// and the end marks the tutorial finished for the next save.
#include "LevelControllerFixture.h"

#include "container/Container.h"
#include "platform/physics/BoxCollider.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sell/SellArea.h"
#include "station/Sellable.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/UI.h"
#include "ui/windows/HUD.h"
#include "ui/windows/TutorialPopupWindow.h"
#include "ui/windows/TutorialView.h"
#include "ui/windows/TutorialWindow.h"

namespace {

using leveltest::BoxCenter;

class TutorialTest : public leveltest::LevelControllerTest {
protected:
    void SetUp() override {
        LevelControllerTest::SetUp();
        Build([](leveltest::Json& j) { j["levelController"]["isTutorialAllowed"] = true; });
        tw = dynamic_cast<TutorialWindow*>(controller->tutorialOverlay);
        ASSERT_NE(tw, nullptr);
    }
    int Step() const { return controller->tutorialStep; }
    void Swipe(glm::vec2 a, glm::vec2 b) { play::Swipe(*scene, a, b, 8); }
    // Runs frames until `done` holds, at most `limit`; true when it held.
    template <class F> bool FramesUntil(F done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            Frames(1);
        return done();
    }

    TutorialWindow* tw = nullptr;
};

TEST_F(TutorialTest, EveryStepWaitsForItsConditionAndOnlyItsStationCanBePicked) {
    ProductionLine* line = Line(0);
    TubesMachine* machine = line->tubesMachine();
    Container* container = line->container();
    SellArea* sell = line->sellArea();
    const auto station = [](ProductionSegment* s) { return BoxCenter(s->gameObject()); };
    const auto tapBack = [&] { Tap(play::Centre(*HUD::Instance->backButton)); };

    // 1: only the placeholder; the overlay shows its tap hint, the settings button and arrows are gone.
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(tw->gameObject()->ActiveSelf());
    EXPECT_FALSE(tw->tutorialViewTap->IsHidden());
    EXPECT_FALSE(HUD::Instance->settingsButton->gameObject()->ActiveSelf());
    EXPECT_FALSE(HUD::Instance->ArrowButtons.arrowUp->gameObject()->ActiveSelf());
    // The back button is there, greyed and deaf, until a step asks for it.
    int lineSelections = 0;
    const ScopedConnection counting = LevelController::OnLineSelected.Subscribe([&] { ++lineSelections; });
    Frames(60);
    EXPECT_FALSE(HUD::Instance->backButton->isInteractive);
    tapBack();
    EXPECT_EQ(lineSelections, 0);
    EXPECT_EQ(Step(), 1);
    Tap(BoxCenter(line->placeholder.container));
    ASSERT_TRUE(line->IsBought);

    // 4: the tubes machine through its cut-out; the container cannot be picked.
    ASSERT_TRUE(FramesUntil([&] { return Step() == 4; }, 120));
    Frames(30);
    Tap(station(container));
    EXPECT_EQ(controller->CurrentSelectable, nullptr);
    Tap(station(machine));
    ASSERT_EQ(controller->CurrentSelectable, machine);

    // 6: cut until the container is full.
    ASSERT_TRUE(FramesUntil([&] { return Step() == 6; }, 120));
    EXPECT_FALSE(tw->tutorialViewCut->IsHidden());
    Frames(60); // the camera settles on the machine
    glm::vec3 nozzle = machine->tubeExtruders.at(0)->transform().Position();
    for (int round = 0; round < 80 && Step() == 6; ++round) {
        const float dy = round % 2 ? 0.3f : 0.5f;
        Swipe(ScreenOf(nozzle + glm::vec3(-0.6f, -dy, 0)), ScreenOf(nozzle + glm::vec3(0.6f, -dy, 0)));
        Frames(20);
        if (Step() == 6) {
            EXPECT_LE(container->Fill(), 0.99f);
        }
    }
    EXPECT_GT(container->Fill(), 0.99f);

    // 7: back to the line; then 9: the container through its cut-out, not the sell area.
    ASSERT_EQ(Step(), 7);
    ASSERT_TRUE(HUD::Instance->IsOpen());
    Frames(30);
    tapBack();
    EXPECT_EQ(controller->CurrentSelectable, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Step() == 9; }, 120));
    Frames(60);
    Tap(station(sell));
    EXPECT_EQ(controller->CurrentSelectable, nullptr);
    Tap(station(container));
    ASSERT_EQ(controller->CurrentSelectable, container);

    // 11: taps bake until five were baked, though a worker carried two off meanwhile (a slow baker's
    // five never wait together).
    ASSERT_TRUE(FramesUntil([&] { return Step() == 11; }, 120));
    int carried = 0;
    for (int taps = 0; taps < 40 && Step() == 11; ++taps) {
        Tap(station(container));
        Frames(20);
        if (Step() != 11) break;
        EXPECT_LT(container->SellablesCount(), 5);
        if (carried < 2)
            if (Sellable* s = container->TryGetSellable()) {
                scene->Destroy(s->gameObject());
                ++carried;
            }
    }
    EXPECT_EQ(carried, 2);
    EXPECT_EQ(Step(), 12);
    EXPECT_LT(container->SellablesCount(), 5);

    // 12: back; 14: the sell area, not the tubes machine.
    ASSERT_EQ(Step(), 12);
    Frames(30);
    tapBack();
    ASSERT_TRUE(FramesUntil([&] { return Step() == 14; }, 120));
    Frames(60);
    Tap(station(machine));
    EXPECT_EQ(controller->CurrentSelectable, nullptr);
    Tap(station(sell));
    ASSERT_EQ(controller->CurrentSelectable, sell);

    // 16: eleven presses on the scene; a press on the interface does not count.
    ASSERT_TRUE(FramesUntil([&] { return Step() == 16; }, 120));
    EXPECT_TRUE(tw->speedUpText->gameObject()->ActiveSelf());
    tapBack(); // not interactive here, but on the interface
    EXPECT_EQ(controller->clicksCount, 0);
    EXPECT_EQ(controller->CurrentSelectable, sell);
    for (int i = 0; i < 10; ++i)
        Tap(station(sell));
    EXPECT_EQ(Step(), 16);
    Tap(station(sell));
    Frames(1);
    EXPECT_EQ(Step(), 17);

    // 17: back, and a second later the tutorial is over.
    Frames(30);
    tapBack();
    ASSERT_TRUE(FramesUntil([&] { return controller->IsTutorialFinished; }, 120));
    EXPECT_EQ(Step(), 18);
    EXPECT_FALSE(controller->IsTutorialRunning());
    EXPECT_FALSE(tw->gameObject()->ActiveSelf());
    EXPECT_TRUE(TutorialPopupWindow::Instance->gameObject()->ActiveSelf());
    EXPECT_TRUE(HUD::Instance->settingsButton->gameObject()->ActiveSelf());
    const uint64_t gold = Gold().Amount;
    scene->NotifyFocusLost();
    EXPECT_TRUE(SaveStore::Load("IsTutorialFinished", false));
    EXPECT_EQ(SaveStore::Load("GoldAmount", uint64_t{0}), gold);
    EXPECT_EQ(SaveStore::Load("PL_0", std::vector<int32_t>{}), std::vector<int32_t>{0});

    // Once the popup is closed, every station can be picked again.
    Frames(30);
    Tap(play::Centre(*TutorialPopupWindow::Instance->closeButton));
    Frames(30);
    EXPECT_FALSE(TutorialPopupWindow::Instance->gameObject()->ActiveSelf());
    Tap(station(container));
    EXPECT_EQ(controller->CurrentSelectable, container);
}

TEST_F(TutorialTest, AFocusLossMidTutorialSavesNothingAndARestartBeginsAgainWithTheLastSavedGold) {
    SaveStore::Save<uint64_t>("GoldAmount", 120); // saved before, say by the debug menu
    const auto allowTutorial = [](leveltest::Json& j) { j["levelController"]["isTutorialAllowed"] = true; };
    Build(allowTutorial);
    EXPECT_EQ(Gold().Amount, 120u);
    Tap(BoxCenter(Line(0)->placeholder.container));
    ASSERT_TRUE(Line(0)->IsBought);
    ASSERT_TRUE(FramesUntil([&] { return Step() == 4; }, 120));
    Gold().Add(500);
    scene->NotifyFocusLost();
    EXPECT_EQ(SaveStore::Load("GoldAmount", uint64_t{0}), 120u);
    EXPECT_EQ(SaveStore::Load("PL_0", std::vector<int32_t>{}), std::vector<int32_t>{});
    EXPECT_FALSE(SaveStore::Load("IsTutorialFinished", false));

    Build(allowTutorial); // a restart
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(Line(0)->IsBought);
    EXPECT_EQ(Gold().Amount, 120u);
}

} // namespace
