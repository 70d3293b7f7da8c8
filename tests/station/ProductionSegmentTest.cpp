/*
 * Takes a ProductionSegment subclass through buying, saving, loading, automatic pricing and
 * selection, and checks the outcome against recorded calls. MakeStation hands the station its
 * steps inside a build scope, and OnCreate passes them on to the base class. From then on an index
 * names the entry in force, while the entry after it is the one being paid for. Tests of saved
 * state write their keys first, then build the station and call Load themselves. The recorded
 * panel, tag and applied lists are compared in order, so the sequence of calls matters as well as
 * their content.
 */
#include "../core/LineFixture.h"
#include "HudSpy.h"

#include "input/CameraController.h"
#include "input/VirtualCamera.h"
#include "platform/camera/VirtualView.h"

using namespace linetest;

namespace {

// A station that logs which entries it applied, to see that loading does not replay the list.
class RecordingStation : public ProductionSegment {
public:
    // Must not be resized after OnCreate: ApplyUpgrage works out list positions from the addresses
    // of these elements.
    std::vector<IUpgradeable::Upgrade> upgrades;
    std::vector<int> applied; // list positions
    int selectedCalls = 0;

    // Runs only once the build scope closes, so the upgrades assigned after AddComponent are
    // already in place here.
    void OnCreate() override {
        ProductionSegment::OnCreate();
        Initialize(upgrades);
    }
    // Together with the station's id of 4, this prefix gives the keys the tests write by hand:
    // "RS_0_4" for the index and "RS_0_4_Progress" for the paid steps.
    std::string_view KeyPrefix() const override { return "RS"; }
    std::string_view ReportName() const override { return "recording"; }
    void ApplyUpgrage(IUpgradeable::Upgrade& u) override {
        // Subtracting the start of the vector yields a position only because the argument refers
        // to an element of upgrades itself; a copy would make the result meaningless.
        applied.push_back(static_cast<int>(&u - upgrades.data()));
    }
    void OnSelected() override { selectedCalls++; }
};

class SegmentTest : public LineTest {
protected:
    // With a line given, the station is created under that line's main container; without one it
    // stands alone in the scene.
    RecordingStation* MakeStation(const std::vector<Step>& steps, ProductionLine* line = nullptr) {
        Scene::BuildScope build(*scene);
        Transform* parent = line ? &line->main.container->transform() : nullptr;
        auto* s = scene->CreateObject("Station", parent)->AddComponent<RecordingStation>();
        s->id = 4;
        s->upgrades = Records<IUpgradeable::Upgrade>(steps);
        s->levelTag = &tag;
        return s;
    }
    VirtualCamera* MakeView(const char* name) {
        Scene::BuildScope build(*scene);
        GameObject* go = scene->CreateObject(name);
        go->AddComponent<VirtualView>();
        return go->AddComponent<VirtualCamera>();
    }
    void UsePanel() {
        hud.panel = &panel;
        hud.Install();
    }
    HudSpy hud;
    PanelLog panel;
    TagLog tag;
};

// Each entry is a price range and the number of steps that complete it. Entry 0 is in force from
// the start, entry 1 takes 4 steps from 100 towards 200, and entry 2 takes 2 steps at a flat 50.
const std::vector<Step> ThreeEntries = {{{0, 0}, 1}, {{100, 200}, 4}, {{50, 50}, 2}};

TEST_F(SegmentTest, LevelCountsEveryPaidStepFromOne) {
    RecordingStation* s = MakeStation(ThreeEntries);
    EXPECT_EQ(s->GetCurrentUpgradeLevel(), 1);
    EXPECT_EQ(s->GetLastUpgradeLevel(), 6); // 4 + 2; entry 0 is never bought
    s->CurrentUpgrade()->SetProgress(3);
    EXPECT_EQ(s->GetCurrentUpgradeLevel(), 4);
    // Entry 1 is now in force and counts with its whole target, although its own progress was left
    // at 3: 1 + 4 + 1 paid step of entry 2 = 6.
    s->currentUpgradeIndex = 1;
    s->CurrentUpgrade()->SetProgress(1);
    EXPECT_EQ(s->GetCurrentUpgradeLevel(), 6);
    EXPECT_EQ(s->PreviousUpgrade(), s->baseUpgrades[1]);
    EXPECT_EQ(s->CurrentUpgrade(), s->baseUpgrades[2]);
}

TEST_F(SegmentTest, SingleEntryStationIsFullyUpgradedFromTheStart) {
    RecordingStation* s = MakeStation({{{10, 20}, 3, {4, 9}}});
    gold->Amount = 1000;
    EXPECT_TRUE(s->IsFullyUpgraded());
    EXPECT_EQ(s->CurrentUpgrade(), nullptr);
    EXPECT_EQ(s->Price(), 0u);
    EXPECT_EQ(s->AdditionalIncome(), 9u); // the final income of the entry in force
    s->TryToUpgrade();
    EXPECT_EQ(gold->Amount, 1000u);
    EXPECT_EQ(s->currentUpgradeIndex, 0);
}

TEST_F(SegmentTest, GoldEqualToThePriceBuysAStepAndOneLessChangesNothing) {
    RecordingStation* s = MakeStation(ThreeEntries);
    gold->Amount = 99;
    s->TryToUpgrade();
    EXPECT_EQ(gold->Amount, 99u);
    EXPECT_EQ(s->CurrentUpgrade()->CurrentProgress(), 0);

    gold->Amount = 100;
    s->TryToUpgrade();
    EXPECT_EQ(gold->Amount, 0u);
    EXPECT_EQ(s->CurrentUpgrade()->CurrentProgress(), 1);
    // One of four steps is paid, so the price is 100 + (200 - 100) * 1 / 4 = 125.
    EXPECT_EQ(s->Price(), 125u);
    EXPECT_EQ(s->GetCurrentUpgradeLevel(), 2);
}

TEST_F(SegmentTest, CompletingStepRaisesOnUpgradeOnceAndThePanelShowsTheNextUpgrade) {
    UsePanel();
    ProductionLine* line = AddLine(MakeLevel(), 0, ThreeEntries);
    line->initialPrice = 10;
    RecordingStation* s = MakeStation(ThreeEntries, line);
    std::vector<IUpgradeable*> upgraded;
    // OnUpgrade belongs to the class, not to one station, and the handler writes to a local
    // vector, so the connection has to end with this test.
    ScopedConnection c =
        ProductionSegment::OnUpgrade.Subscribe([&](IUpgradeable* u) { upgraded.push_back(u); });
    gold->Amount = 10'000;
    for (int i = 0; i < 3; ++i)
        s->TryToUpgrade();
    EXPECT_TRUE(upgraded.empty());
    // Drops what the first three steps logged, so that the comparison below sees only the
    // completing step.
    panel.calls.clear();
    s->TryToUpgrade(); // the fourth step completes entry 1
    EXPECT_EQ(upgraded, std::vector<IUpgradeable*>{s});
    EXPECT_EQ(s->currentUpgradeIndex, 1);
    EXPECT_EQ(s->applied, std::vector<int>{1});
    // With entry 1 complete the level is 1 + 4 = 5, and the panel moves on to entry 2 with none of
    // its 2 steps paid.
    const std::vector<std::string> next = {"PopupGift",
                                           "SetLevel 5",
                                           "SetDescription upgrade 2",
                                           "SetPrice 50",
                                           "SetProgressSteps 2 1",
                                           "SetProgress 0/2",
                                           "AssignUpgradeButtonEvent",
                                           "SetIncome 10"};
    EXPECT_EQ(panel.calls, next);
    EXPECT_EQ(tag.calls.back(), "SetPrice 50");

    // The panel's button buys through the station; the last step shows the maximum state.
    panel.button();
    panel.calls.clear();
    panel.button();
    EXPECT_EQ(upgraded.size(), 2u);
    EXPECT_TRUE(s->IsFullyUpgraded());
    const std::vector<std::string> max = {"PopupGift",   "SetMaxLevel",           "SetDescriptionMax",
                                          "SetMaxPrice", "SetProgressStepsMax 2", "SetProgressMax",
                                          "SetIncome 10"};
    EXPECT_EQ(panel.calls, max);
    EXPECT_EQ(tag.calls.back(), "SetMaxLevel");
    // Each step is charged at the progress before it, 0 to 3, so the upper end of 200 is never
    // paid: 550 + 100 leaves 9350.
    EXPECT_EQ(gold->Amount, 10'000u - (100 + 125 + 150 + 175) - 2 * 50);
    panel.button(); // fully upgraded: nothing happens
    EXPECT_EQ(upgraded.size(), 2u);
}

TEST_F(SegmentTest, LoadingAtIndexKAppliesOnlyEntryKAndRestoresItsProgress) {
    // Index 2 makes entry 3 the next upgrade, and its target of 5 leaves room for the saved
    // progress of 3.
    const std::vector<Step> five = {{{0, 0}, 1}, {{1, 1}, 1}, {{2, 2}, 1}, {{3, 3}, 5}, {{4, 4}, 1}};
    SaveStore::Save("RS_0_4", int32_t{2});
    SaveStore::Save("RS_0_4_Progress", int32_t{3});
    RecordingStation* s = MakeStation(five);
    s->Load();
    EXPECT_EQ(s->applied, std::vector<int>{2});
    EXPECT_EQ(s->currentUpgradeIndex, 2);
    EXPECT_EQ(s->CurrentUpgrade()->CurrentProgress(), 3);
    EXPECT_EQ(s->GetCurrentUpgradeLevel(), 1 + 1 + 1 + 3);
    EXPECT_EQ(tag.calls, (std::vector<std::string>{"SetLevel 6", "SetPrice 3"}));

    // Saved again: index and progress; a fully upgraded station writes no progress.
    s->CurrentUpgrade()->SetProgress(4);
    s->Save();
    EXPECT_EQ(SaveStore::Load("RS_0_4_Progress", int32_t{0}), 4);
    s->currentUpgradeIndex = 4;
    // A marker that no valid progress could equal: if it survives the next Save, the progress key
    // was not written.
    SaveStore::Save("RS_0_4_Progress", int32_t{-7});
    s->Save();
    EXPECT_EQ(SaveStore::Load("RS_0_4", int32_t{0}), 4);
    EXPECT_EQ(SaveStore::Load("RS_0_4_Progress", int32_t{0}), -7);
}

TEST_F(SegmentTest, SavedIndexPastTheListIsClampedToTheLastEntry) {
    SaveStore::Save("RS_0_4", int32_t{9});
    RecordingStation* s = MakeStation(ThreeEntries);
    s->Load();
    EXPECT_EQ(s->currentUpgradeIndex, 2);
    EXPECT_TRUE(s->IsFullyUpgraded());
    EXPECT_EQ(s->applied, std::vector<int>{2});
}

TEST_F(SegmentTest, SavedProgressOutsideTheNextUpgradeIsClampedWithAWarningAndSavedBackClamped) {
    struct Case {
        int32_t saved, loaded;
    };
    // The next upgrade (entry 1) completes at 4 paid steps, so 0..3 can be saved.
    for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{2147483647, 3}, Case{-1000, 0},
                          Case{std::numeric_limits<int32_t>::min(), 0}}) {
        SCOPED_TRACE(c.saved);
        SaveStore::Save("RS_0_4", int32_t{0});
        SaveStore::Save("RS_0_4_Progress", c.saved);
        RecordingStation* s = MakeStation(ThreeEntries);
        // The log's counter is a running total, so only the difference across Load says whether
        // this case warned.
        const int64_t warnings = Log::Count(LogLevel::Warning);
        s->Load();
        EXPECT_EQ(s->CurrentUpgrade()->CurrentProgress(), c.loaded);
        EXPECT_EQ(s->GetCurrentUpgradeLevel(), 1 + c.loaded);
        EXPECT_EQ(Log::Count(LogLevel::Warning) - warnings, c.saved == c.loaded ? 0 : 1);
        s->Save();
        EXPECT_EQ(SaveStore::Load("RS_0_4_Progress", int32_t{-1}), c.loaded);
        // Every round builds a station with the same id and keys, so the old one is removed before
        // the next is made.
        scene->Destroy(s->gameObject());
        scene->EndFrame();
    }
}

TEST_F(SegmentTest, LevelsOfHugeTargetsStopAtTheIntMaximumInsteadOfWrapping) {
    constexpr int Max = std::numeric_limits<int>::max();
    SaveStore::Save("RS_0_4", int32_t{2});
    SaveStore::Save("RS_0_4_Progress", int32_t{Max - 1});
    // At index 2 the plain sum would be 1 + Max + Max + (Max - 1), and the whole list adds up to 3
    // * Max; neither fits an int.
    RecordingStation* s = MakeStation({{{0, 0}, 1}, {{1, 1}, Max}, {{1, 1}, Max}, {{1, 1}, Max}});
    s->Load();
    EXPECT_EQ(s->CurrentUpgrade()->CurrentProgress(), Max - 1);
    EXPECT_EQ(s->GetCurrentUpgradeLevel(), Max);
    EXPECT_EQ(s->GetLastUpgradeLevel(), Max);
}

TEST_F(SegmentTest, SwitchingToAutomaticValuesChangesPricesButNotLevels) {
    Level* level = MakeLevel();
    AddLine(level, 0, ThreeEntries);
    ProductionLine* second = AddLine(level, 0, ThreeEntries);
    RecordingStation* s = MakeStation(ThreeEntries, second);
    s->autoUpgradeData = {100, 0.25f, 5, 0.1f, 10, 2};
    s->CurrentUpgrade()->SetProgress(3); // level 4 on the line at position 1
    Frames(1);
    EXPECT_EQ(s->Price(), 175u);
    UpgradeMode::UseAutoValues = true;
    EXPECT_EQ(s->Price(), 290u);          // 100 + 50 + 100*0.25*4 + 10*1*4
    EXPECT_EQ(s->AdditionalIncome(), 9u); // 5 + 5*0.1*4 + 2*1*4*0.3 = 9.4
    EXPECT_EQ(s->GetCurrentUpgradeLevel(), 4);
    EXPECT_EQ(s->currentUpgradeIndex, 0);
}

TEST_F(SegmentTest, SelectionCompletesAfter045SecondsOfRealTimeWhateverTheTimeScale) {
    int groupShown = 0;
    hud.showSelectableGroup = [&] { groupShown++; };
    UsePanel();
    scene->CreateObject("Rig")->AddComponent<CameraController>();
    RecordingStation* s = MakeStation(ThreeEntries);
    VirtualCamera* lineView = MakeView("Line view");
    s->virtualCamera = MakeView("Station view");
    Frames(1);
    Time::SetTimeScale(0); // a paused game still completes the selection

    s->Select();
    EXPECT_EQ(s->virtualCamera->Priority(), CameraController::SelectedPriority);
    EXPECT_EQ(lineView->Priority(), CameraController::IdlePriority);
    EXPECT_EQ(groupShown, 1);
    EXPECT_EQ(panel.calls.front(), "SetLevel 1");
    EXPECT_FALSE(tag.shown);
    Frames(26); // 0.433 s
    EXPECT_FALSE(s->IsSelected());
    // 27 frames come to exactly 0.45 s, where rounding could go either way, so the check waits for
    // 28 (0.467 s).
    Frames(2);
    EXPECT_TRUE(s->IsSelected());
    EXPECT_EQ(s->selectedCalls, 1);

    s->Deselect();
    EXPECT_FALSE(s->IsSelected());
    EXPECT_TRUE(tag.shown);

    // Selecting again restarts the delay instead of adding a second one.
    s->Select();
    Frames(20);
    s->Select();
    // 40 frames (0.667 s) have passed since the first Select but only 20 (0.333 s) since the
    // second, so a delay that had not restarted would already have completed.
    Frames(20);
    EXPECT_EQ(s->selectedCalls, 1);
    Frames(10);
    EXPECT_EQ(s->selectedCalls, 2);
}

} // namespace
