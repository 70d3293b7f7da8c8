/*
 * Checks a production line through its life: bought with gold, upgraded station by station, saved,
 * loaded into a new scene, selected, and priced. The tests assemble a level and its lines by hand,
 * and those that need saved state run a frame and then call Load before buying or upgrading.
 * Completion depends on visibility: a line raises its event only while its box is in the camera's
 * view, whereas loading sets the flag silently. Events are static, so each test subscribes through
 * a scoped connection that ends with it, before the locals its callback refers to are gone.
 */
#include "LineFixture.h"

#include "input/CameraController.h"
#include "input/VirtualCamera.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualView.h"
#include "platform/physics/BoxCollider.h"

using namespace linetest;

namespace {

// One upgrade to buy, in two payments of 10, so a station is finished after 20 gold and its index
// then stands at 1. Its income runs from 3 to 5. The numbers expected in the tests below rest on
// this list.
const std::vector<Step> TwoSteps = {{{0, 0}, 1, {0, 0}}, {{10, 10}, 2, {3, 5}}};

class ProductionLineTest : public LineTest {
protected:
    void SetUp() override {
        LineTest::SetUp();
        level = MakeLevel();
    }

    // The main camera looks down +z from the origin; a line at z = 20 is in view, one at x = 500 is not.
    Camera* MakeCamera() {
        GameObject* go = scene->CreateObject("Main Camera");
        go->SetTag("MainCamera");
        return go->AddComponent<Camera>();
    }
    // The box is a child of the line and moves with it, so a test may place the line afterwards.
    // As a trigger it pushes nothing.
    void GiveBox(ProductionLine* line) {
        auto* box = scene->CreateObject("Visibility", &line->transform())->AddComponent<BoxCollider>();
        box->SetSize({4, 4, 4});
        box->SetIsTrigger(true);
        line->visibilityCollider = box;
    }
    // Buys every remaining step of the line's three stations.
    void UpgradeFully(ProductionLine* line) {
        // The loop ends only if each payment succeeds, so the balance is set far above the 60 gold
        // that three stations cost with TwoSteps. Whatever gold the test had is overwritten.
        gold->Amount = 1'000'000;
        for (ProductionSegment* s : StationsOf(line))
            while (!s->IsFullyUpgraded())
                s->TryToUpgrade();
    }

    Level* level = nullptr;
};

TEST_F(ProductionLineTest, GoldEqualToThePriceBuysTheLineAndOneLessFlashesThePrice) {
    Label label;
    ProductionLine* line = AddLine(level, 500, TwoSteps);
    line->placeholder.priceText = &label;
    line->placeholder.SetPrice(line->price);
    Frames(1);
    level->Load();
    EXPECT_EQ(label.text, "500");

    // One short of the price: nothing is taken and the line stays unbought, but the label must run
    // to red and back to exactly black.
    gold->Amount = 499;
    EXPECT_FALSE(line->TryToBuy());
    EXPECT_EQ(gold->Amount, 499u);
    EXPECT_FALSE(line->IsBought);
    Frames(8); // most of the 0.15 s to red
    EXPECT_GT(label.color.r, 0.9f);
    Frames(12); // then 0.15 s back to black
    EXPECT_EQ(label.color, glm::vec4(0, 0, 0, 1));

    std::vector<Building*> bought;
    // Subscribed after the refused attempt, so the list holds just the successful purchase.
    ScopedConnection c = Building::OnBuildingBought.Subscribe([&](Building* b) { bought.push_back(b); });
    gold->Amount = 500;
    EXPECT_TRUE(line->TryToBuy());
    EXPECT_EQ(gold->Amount, 0u);
    EXPECT_TRUE(line->IsBought);
    EXPECT_EQ(bought, std::vector<Building*>{line});
    EXPECT_EQ(level->boughtProductionLines, std::vector<int32_t>{0});
    EXPECT_TRUE(line->main.container->ActiveSelf());
    EXPECT_FALSE(line->placeholder.container->ActiveSelf());
    EXPECT_TRUE(line->IsActive());
    for (ProductionSegment* s : StationsOf(line))
        EXPECT_TRUE(s->IsActive());
}

TEST_F(ProductionLineTest, BoughtLineIsSavedAndComesBackAfterARestart) {
    ProductionLine* line = AddLine(level, 0, TwoSteps);
    Frames(1);
    level->Load();
    ASSERT_TRUE(line->TryToBuy());
    // Three payments of 10 follow, one for the container and two for the sell area, which leaves
    // the stations in three different states: untouched, halfway and finished.
    gold->Amount = 100;
    line->container()->TryToUpgrade(); // container: progress 1 of 2
    line->sellArea()->TryToUpgrade();
    line->sellArea()->TryToUpgrade(); // sell area: fully upgraded
    level->Save();
    EXPECT_EQ(SaveStore::Load("PL_0", std::vector<int32_t>{}), std::vector<int32_t>{0});
    // The index stays 0 until both payments are made; the progress of 1 is kept under its own key.
    // The fallback of -1 tells a missing key from a saved 0.
    EXPECT_EQ(SaveStore::Load("CR_0_1", int32_t{-1}), 0);
    EXPECT_EQ(SaveStore::Load("CR_0_1_Progress", int32_t{-1}), 1);
    EXPECT_EQ(SaveStore::Load("SA_0_2", int32_t{-1}), 1);
    EXPECT_EQ(SaveStore::Load("SA_0_2_Progress", int32_t{-1}), -1); // not written once fully upgraded
    EXPECT_EQ(SaveStore::Load("TM_0_0", int32_t{-1}), 0);

    NewScene();
    // The old level and line died with their scene. The rebuilt ones get the same ids, so they
    // read the same keys.
    level = MakeLevel();
    line = AddLine(level, 0, TwoSteps);
    Frames(1);
    level->Load();
    EXPECT_TRUE(line->IsBought);
    EXPECT_TRUE(line->IsActive());
    EXPECT_EQ(line->container()->CurrentUpgrade()->CurrentProgress(), 1);
    EXPECT_TRUE(line->sellArea()->IsFullyUpgraded());
    // Levels count from one: the saved index 0 is level 1.
    EXPECT_EQ(line->tubesMachine()->GetCurrentUpgradeLevel(), 1);
    EXPECT_FALSE(line->IsFullyUpgraded());
}

TEST_F(ProductionLineTest, LineLoadedFullyUpgradedIsMarkedWithoutReportingACompletedLevel) {
    for (const char* key : {"TM_0_0", "CR_0_1", "SA_0_2"})
        SaveStore::Save(key, int32_t{1});
    SaveStore::Save("PL_0", std::vector<int32_t>{0});
    ProductionLine* line = AddLine(level, 0, TwoSteps);
    MakeCamera();
    GiveBox(line);
    line->transform().SetPosition({0, 0, 20});
    int completed = 0;
    ScopedConnection c = ProductionLine::OnFullyUpgraded.Subscribe([&](ProductionLine*) { completed++; });
    Frames(1);
    level->Load();
    Frames(3);
    EXPECT_TRUE(line->IsFullyUpgraded());
    EXPECT_TRUE(line->IsVisible());
    // The line is in view here, so the missing event comes from loading and not from being off
    // screen.
    EXPECT_EQ(completed, 0);
}

TEST_F(ProductionLineTest, OnlyAnOnScreenLineNoticesItsFullUpgrade) {
    MakeCamera();
    ProductionLine* seen = AddLine(level, 0, TwoSteps, {0, 0, 20});
    ProductionLine* away = AddLine(level, 0, TwoSteps, {500, 0, 20});
    GiveBox(seen);
    GiveBox(away);
    std::vector<ProductionLine*> completed;
    ScopedConnection c =
        ProductionLine::OnFullyUpgraded.Subscribe([&](ProductionLine* l) { completed.push_back(l); });
    Frames(1);
    level->Load();
    ASSERT_TRUE(seen->TryToBuy());
    ASSERT_TRUE(away->TryToBuy());
    Frames(2);
    EXPECT_TRUE(seen->IsVisible());
    EXPECT_FALSE(away->IsVisible());

    UpgradeFully(away);
    EXPECT_FALSE(away->IsFullyUpgraded()); // off screen: the check does not listen
    UpgradeFully(seen);
    EXPECT_TRUE(seen->IsFullyUpgraded());
    EXPECT_EQ(completed, std::vector<ProductionLine*>{seen});

    // The flag of the line upgraded off screen is set by its next load, still without an event.
    level->Save();
    away->Load();
    EXPECT_TRUE(away->IsFullyUpgraded());
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(ProductionLineTest, VisibilityChangesOnlyOnTransitionsOfTheFrustumTest) {
    Camera* cam = MakeCamera();
    ProductionLine* line = AddLine(level, 0, TwoSteps, {0, 0, 20});
    GiveBox(line);
    int upgrades = 0;
    // Counts completed lines, not payments: the six payments below must give 1, and a second
    // subscription left over from coming back into view would give 2.
    ScopedConnection c = ProductionLine::OnFullyUpgraded.Subscribe([&](ProductionLine*) { upgrades++; });
    Frames(1);
    EXPECT_TRUE(line->IsVisible());
    cam->transform().SetEulerAngles({0, 180, 0}); // turned away
    Frames(1);
    EXPECT_FALSE(line->IsVisible());
    cam->transform().SetEulerAngles({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(line->IsVisible());
    // Back on screen it listens again, and only once however often it came back.
    level->Load();
    ASSERT_TRUE(line->TryToBuy());
    UpgradeFully(line);
    EXPECT_EQ(upgrades, 1);
}

TEST_F(ProductionLineTest, VisibilityIsTestedAfterEveryOtherLateUpdate) {
    // A camera moved in a late update of this frame is the one the line is tested against.
    struct MoveCameraLate : Component {
        Transform* cam = nullptr;
        // The camera starts at x = 0, where the line at x = 500 is out of view. With a single
        // frame run, the line can be seen only if its test comes after this move.
        void LateUpdate() override { cam->SetPosition({500, 0, 0}); }
    };
    Camera* cam = MakeCamera();
    ProductionLine* line = AddLine(level, 0, TwoSteps, {500, 0, 20});
    GiveBox(line);
    scene->CreateObject("Mover")->AddComponent<MoveCameraLate>()->cam = &cam->transform();
    Frames(1);
    EXPECT_TRUE(line->IsVisible());
}

TEST_F(ProductionLineTest, SelectingALineMakesItsViewLive) {
    scene->CreateObject("Rig")->AddComponent<CameraController>();
    ProductionLine* a = AddLine(level, 0, TwoSteps);
    ProductionLine* b = AddLine(level, 0, TwoSteps);
    for (ProductionLine* line : {a, b}) {
        Scene::BuildScope build(*scene);
        GameObject* go = scene->CreateObject("View", &line->transform());
        go->AddComponent<VirtualView>();
        line->virtualCamera = go->AddComponent<VirtualCamera>();
    }
    // The second line is picked, so a first line that was live by default could not pass the test.
    b->Select();
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(b->virtualCamera->Priority(), CameraController::SelectedPriority);
    EXPECT_EQ(a->virtualCamera->Priority(), CameraController::IdlePriority);
    b->Deselect();
    EXPECT_FALSE(b->IsSelected());
}

struct FilterCase {
    // Takes the line as its argument, so it can hold a lambda as well as a pointer to a member
    // function such as AllowAll.
    std::function<void(ProductionLine&)> filter;
    const char* tubes;
    const char* container;
    const char* sell;
};

TEST_F(ProductionLineTest, SelectionFiltersPutTheStationObjectsOnLayersByName) {
    const FilterCase cases[] = {
        {[](ProductionLine& l) { l.AllowOnly(l.tubesMachine()); }, "Selectable", "Default", "Default"},
        {[](ProductionLine& l) { l.AllowOnly(l.container()); }, "Default", "Selectable", "Default"},
        {[](ProductionLine& l) { l.AllowOnly(l.sellArea()); }, "Default", "Default", "Selectable"},
        {&ProductionLine::AllowAll, "Selectable", "Selectable", "Selectable"},
        {&ProductionLine::DisallowAll, "Default", "Default", "Default"},
    };
    ProductionLine* line = AddLine(level, 0, TwoSteps);
    GameObject* child = scene->CreateObject("Part", &line->tubesMachine()->transform());
    child->SetLayer(3);
    // The cases run in turn on one line, so each starts from the layers the last one left: the
    // second must also put the tubes machine back on Default, and the last must clear all three.
    for (const FilterCase& c : cases) {
        c.filter(*line);
        EXPECT_EQ(Layers::LayerToName(line->tubesMachine()->gameObject()->Layer()), c.tubes);
        EXPECT_EQ(Layers::LayerToName(line->container()->gameObject()->Layer()), c.container);
        EXPECT_EQ(Layers::LayerToName(line->sellArea()->gameObject()->Layer()), c.sell);
    }
    EXPECT_EQ(child->Layer(), 3); // children keep their layers
}

TEST_F(ProductionLineTest, FinalPriceAddsTheStationIncomesAndWraps) {
    ProductionLine* line = AddLine(level, 0, TwoSteps);
    Frames(1);
    // 100 + 3 + 3 + 3 = 109. With the sell area finished it is 100 + 3 + 3 + 5 = 111. From the
    // largest 64-bit value, adding the same 11 wraps round to 10.
    line->initialPrice = 100;
    EXPECT_EQ(line->FinalPrice(), 109u); // each station's next upgrade pays 3 at progress 0
    // Setting the index directly finishes the station without payments or events.
    line->sellArea()->currentUpgradeIndex = 1;
    EXPECT_EQ(line->FinalPrice(), 111u); // a fully upgraded one pays its final 5
    line->initialPrice = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(line->FinalPrice(), 10u);
    EXPECT_EQ(line->FinalPriceString(), "10");
}

TEST_F(ProductionLineTest, AnyUpgradeAvailableSkipsTheExcludedAndFullyUpgradedStations) {
    ProductionLine* line = AddLine(level, 0, TwoSteps);
    Frames(1);
    line->tubesMachine()->currentUpgradeIndex = 1; // fully upgraded
    gold->Amount = 10;
    EXPECT_TRUE(line->IsAnyUpgradeAvailable(nullptr));
    EXPECT_TRUE(line->IsAnyUpgradeAvailable(line->container()));
    // Now the container is the only station left to upgrade, so excluding it leaves nothing. With
    // none excluded, 9 gold still falls one short of its price of 10.
    line->sellArea()->currentUpgradeIndex = 1;
    EXPECT_FALSE(line->IsAnyUpgradeAvailable(line->container()));
    gold->Amount = 9;
    EXPECT_FALSE(line->IsAnyUpgradeAvailable(nullptr));
}

} // namespace
