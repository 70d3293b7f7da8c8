/*
 * Runs an automatic saw, a tube machine and pullable pins in a real scene, stepping time by hand
 * in frames of 0.02 s so that delays, speeds and distances can be checked as numbers. Objects are
 * mostly built and configured inside a Scene::BuildScope; the tests then call them or queue
 * pointer moves and run frames. Results are read back from event subscriptions, haptic counters
 * and object state. The last test ticks no frames: it carries one save database through several
 * freshly built scenes.
 */
#include "TubesFixture.h"

#include "effects/VibrationController.h"
#include "platform/haptics/Haptics.h"
#include "platform/save/SaveStore.h"
#include "tube/AutoSaw.h"
#include "tube/Pin.h"
#include "tube/Saw.h"
#include "tube/TubesMachine.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

struct SawCut {
    double time;
    glm::vec3 from, to;
};

// The last three vectors run parallel, one entry per cut, but gaps is one shorter: gaps[i - 1] is
// the time between cuts i - 1 and i. For three points, 0, 0, 1, 2, 2, 1, 0, 0 means two cuts on
// the spot at the start, the way out, a cut on the spot at the far end, and the way back.
struct SawPathCase {
    const char* name;
    std::vector<glm::vec3> points;
    std::vector<int> reached; // index of the point each cut ends at
    std::vector<bool> zeroLength;
    std::vector<float> gaps; // seconds before each cut after the first (travel: 0.3 to 0.4 units at 2/s)
};

TEST_F(TubesFixture, AutomaticSawRunsItsPathBackAndForthWithPausesAndZeroLengthCutsAtTheEnds) {
    const float delay = 0.3f;
    const SawPathCase cases[] = {
        {"one point", {{0, 1, 0}}, {0, 0, 0, 0}, {true, true, true, true}, {delay, delay, delay}},
        {"three points",
         {{0, 1, 0}, {0.4f, 1, 0}, {0.8f, 1, 0}},
         {0, 0, 1, 2, 2, 1, 0, 0},
         {true, true, false, false, true, false, false, true},
         {delay, 0.15f, 0.15f, delay, 0.15f, 0.15f, delay}},
    };
    for (const SawPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        AutoSaw* autoSaw = nullptr;
        std::vector<SawCut> cuts;
        ScopedConnection listening;
        {
            Scene::BuildScope build(scene);
            GameObject* go = scene.CreateObject("AutoSaw");
            autoSaw = go->AddComponent<AutoSaw>();
            autoSaw->moveSpeed = 2; // 0.04 a frame: well inside the arrival radius
            autoSaw->SetDelay(delay);
            autoSaw->Activate();
            for (glm::vec3 p : c.points) {
                GameObject* point = scene.CreateObject("Point", &go->transform());
                point->transform().SetPosition(p);
                autoSaw->points.push_back(&point->transform());
            }
            autoSaw->saw = scene.CreateObject("Saw", &go->transform())->AddComponent<Saw>();
            listening = autoSaw->OnCutPerformed.Subscribe([&](glm::vec3 from, glm::vec3 to) {
                cuts.push_back({Time::TimeSinceStart(), from, to});
            });
        }
        // The loop ends only when the saw has made as many cuts as the case lists, so reached sets
        // the length of the run.
        while (cuts.size() < c.reached.size())
            Frame();
        for (size_t i = 0; i < c.reached.size(); ++i) {
            SCOPED_TRACE("cut " + std::to_string(i));
            EXPECT_LT(glm::distance(cuts[i].to, c.points[size_t(c.reached[i])]), 1e-5f);
            EXPECT_EQ(glm::distance(cuts[i].from, cuts[i].to) <= 0.1f, c.zeroLength[i]);
            if (i > 0) {
                // Just over three frames of slack: a leg of 0.3 to 0.4 units at 2 per second takes
                // 0.15 to 0.2 s, and the table holds the lower value.
                EXPECT_NEAR(cuts[i].time - cuts[i - 1].time, c.gaps[i - 1], 0.061);
            }
        }
        scene.Destroy(autoSaw->gameObject());
        Frame();
    }
}

// A machine with one tube, one shredder and one saw. The tube has ten elements of 0.05, so it
// hangs from y = 1 to 0.5, and its extruder has speed 0 and adds nothing. The shredder waits at y
// = -1, clear of the tube's end.
struct MachineFixture : TubesFixture {
    TubesMachine* machine = nullptr;
    AutoSaw* autoSaw = nullptr;
    Shredder* shredder = nullptr;
    int spawned = 0;
    ScopedConnection counting;

    MachineFixture() {
        Tube* tube = MakeTube({0, 1, 0}, 11);
        TubeExtruder* extruder = MakeExtruder(*tube, 0, 0.5f);
        Scene::BuildScope build(scene);
        GameObject* go = scene.CreateObject("TubesMachine");
        machine = go->AddComponent<TubesMachine>();
        machine->upgrades.resize(1);
        machine->tubeExtruders = {extruder};
        shredder = MakeShredder({0, -1, 0}, {1, 0.1f, 1});
        machine->shredder = shredder;
        autoSaw = scene.CreateObject("AutoSaw", &go->transform())->AddComponent<AutoSaw>();
        autoSaw->SetDelay(1.f);
        machine->autoSaw = autoSaw;
        counting = shredder->OnSpawned.Subscribe([this](Rigidbody*) { ++spawned; });
    }
};

TEST_F(MachineFixture, FakeProductionNeedsAReadySawAndSpawnsEveryFifthOfItsDelay) {
    Frame();
    machine->StartAutoSpawn(); // the saw is not active yet
    autoSaw->Hide();
    machine->Activate();
    machine->StartAutoSpawn(); // active, but hidden
    // 0.6 s: time for three pieces at intervals of 0.2 s, had either call taken effect.
    Frames(30);
    EXPECT_EQ(spawned, 0);

    autoSaw->Show();
    machine->StartAutoSpawn(); // at once, then every 0.2 s
    EXPECT_EQ(spawned, 1);
    // 0.5 s covers the pieces due at 0.2 and 0.4 s but not the one at 0.6, which makes three with
    // the first.
    Frames(25);
    EXPECT_EQ(spawned, 3);
    machine->StopAutoSpawn();
    Frames(25);
    EXPECT_EQ(spawned, 3);
}

TEST_F(MachineFixture, WhileSelectedCutsAndPiecesPulseAndTheCutLinesShow) {
    {
        Scene::BuildScope build(scene);
        scene.CreateObject("Vibration")->AddComponent<VibrationController>()->delay = 0;
    }
    Frame();
    Haptics::ResetCounts();
    RopeSweepCut* cutter = machine->tubeExtruders[0]->GetTube()->ropeSweepCut;
    ASSERT_FALSE(cutter->IsShown()); // hidden before the first frame
    machine->Select();
    Frames(30); // the selection completes after 0.45 s
    ASSERT_TRUE(machine->IsSelected());
    EXPECT_TRUE(cutter->IsShown());

    machine->PerformWorldCut({-0.5f, 0.8f, 0}, {0.5f, 0.8f, 0}); // not silent while selected
    Frame();
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::MediumImpact), 1);
    shredder->SpawnPiece(PieceTemplate(), {0, 0, 0});
    Frame();
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::LightImpact), 1);

    machine->Deselect();
    EXPECT_FALSE(cutter->IsShown());
    // Two frames after the first cut the torn lower part has barely fallen, so a line at y = 0.6
    // still crosses it.
    machine->PerformWorldCut({-0.5f, 0.6f, 0}, {0.5f, 0.6f, 0}); // silent now
    shredder->SpawnPiece(PieceTemplate(), {0, 0, 0});
    Frame();
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::MediumImpact), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::LightImpact), 1);
    // The second cut did tear the tube; only its pulse was held back.
    EXPECT_EQ(machine->TubesTorn(), 2);
}

// tubes[0] to tubes[3] belong to extruders 1 to 4. Extruder 0 has no flag and stays shown in each
// case.
struct UpgradeCase {
    const char* name;
    bool tubes[4]; // EnableTube2..5
    bool saw;
    std::vector<bool> shown; // the three extruders
};

TEST_F(MachineFixture, UpgradesShowExtrudersAndTheSawAndIgnoreFlagsBeyondTheExtruders) {
    for (float x : {0.5f, 1.f})
        machine->tubeExtruders.push_back(MakeExtruder(*MakeTube({x, 1, 0}, 5), 0, 0.5f));
    Frame();
    // The second case leaves out tube 2, to show that a flag acts on its own extruder and is not
    // part of a count. The last one checks that what was shown can be hidden again.
    const UpgradeCase cases[] = {
        {"all off", {false, false, false, false}, false, {true, false, false}},
        {"third tube only", {false, true, false, false}, false, {true, false, true}},
        {"flags past the third extruder", {true, true, true, true}, true, {true, true, true}},
        {"all off again", {false, false, false, false}, false, {true, false, false}},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TubesMachine::TubesMachineUpgrade u;
        u.EnableTube2 = c.tubes[0], u.EnableTube3 = c.tubes[1], u.EnableTube4 = c.tubes[2];
        u.EnableTube5 = c.tubes[3], u.EnableSaw = c.saw, u.SawDelay = 0.7f, u.SawHeight = 0.4f;
        machine->ApplyUpgrage(u);
        Frame();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(machine->tubeExtruders[i]->gameObject()->ActiveSelf(), c.shown[i]) << "extruder " << i;
        EXPECT_EQ(autoSaw->gameObject()->ActiveSelf(), c.saw);
        if (c.saw) {
            EXPECT_EQ(autoSaw->Delay(), 0.7f);
            EXPECT_EQ(autoSaw->transform().LocalPosition().y, 0.4f);
            // An upgrade that shows a tube gives it its cut line at once.
            EXPECT_TRUE(machine->tubeExtruders[2]->GetTube()->ropeSweepCut->IsShown());
        }
    }
}

// One pin, and a pointer that starts in the middle of the 1080x1920 screen. The pullout point is
// set before the build scope closes, because the pin's world point is expected to be ready before
// the first frame.
struct PinFixture : TubesFixture {
    Pin* pin = [this] {
        Scene::BuildScope build(scene);
        GameObject* go = Object("Pin", {0, 0.5f, 0});
        go->transform().SetLocalEulerAngles({0, 90, 0}); // forward is +x, pulled towards -x
        auto* p = go->AddComponent<Pin>();
        p->pulloutLocalPoint = {0, 0, -0.5f};
        return p;
    }();
    glm::vec2 mouse{540, 960};

    void Drag(glm::vec2 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            mouse += perFrame;
            Input::QueueMouseMove(mouse.x, mouse.y);
            Frame();
        }
    }
};

struct DragCase {
    const char* name;
    glm::vec2 perFrame; // pixels
    float moved;        // along -x after 3 frames of 0.02 s
};

TEST_F(PinFixture, OnlyADragAgainstItsForwardAxisPullsItAtDragSpeedTimesFrameTime) {
    // Each step is 4 pixels long; (-3.759, 1.368) is too. That drag must pull the full 3 * 4 *
    // 0.02 = 0.24, not the 0.226 of its horizontal share, so within the accepted angle the whole
    // length counts. The limit lies between 20 and 30 degrees.
    const DragCase cases[] = {
        {"sideways", {0, 4}, 0.f},
        {"forwards", {4, 0}, 0.f},
        {"30 degrees off backwards", {-3.464f, 2}, 0.f},
        {"backwards", {-4, 0}, 3 * 4 * 0.02f},
        {"20 degrees off backwards", {-3.759f, 1.368f}, 3 * 4 * 0.02f},
    };
    pin->pulloutWorldPoint = {-100, 0.5f, 0}; // out of reach here
    // Places the pointer before the pin is started, so that only the steps of the cases count as
    // drag.
    Drag({1, 0}, 1);
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        pin->StartMovement();
        const glm::vec3 start = pin->transform().Position();
        Drag(c.perFrame, 3);
        pin->StopMovement(); // released: it stays where it was left
        const glm::vec3 moved = start - pin->transform().Position();
        EXPECT_NEAR(moved.x, c.moved, 1e-4f);
        EXPECT_NEAR(moved.y, 0.f, 1e-5f);
        EXPECT_NEAR(moved.z, 0.f, 1e-5f);
    }
    EXPECT_FALSE(pin->IsPulledOut);
}

TEST_F(PinFixture, PulledToItsPulloutPointItSlidesAwayAndHides) {
    const glm::vec3 pullout = pin->pulloutWorldPoint;
    // The pin's local -z points along world -x, so (0, 0, -0.5) becomes half a unit to the left of
    // its position (0, 0.5, 0).
    EXPECT_NEAR(glm::distance(pullout, glm::vec3(-0.5f, 0.5f, 0)), 0.f, 1e-5f);
    Drag({1, 0}, 1);
    pin->StartMovement();
    int frames = 0;
    // Half a unit takes about six frames; the limit of 20 ends the loop if the pin never comes
    // out, and the assertion reports it.
    while (!pin->IsPulledOut && frames++ < 20)
        Drag({-4, 0}, 1); // 0.08 a frame
    ASSERT_TRUE(pin->IsPulledOut);
    EXPECT_FALSE(pin->IsPulling);
    EXPECT_LT(glm::distance(pin->transform().Position(), pullout), 0.1f);
    pin->StartMovement(); // never pullable again
    EXPECT_FALSE(pin->IsPulling);

    // A fast drag that carries another pin past its point in one frame pulls it out all the same.
    Pin* fast = nullptr;
    {
        Scene::BuildScope build(scene);
        GameObject* go = Object("Fast pin", {0, 0.2f, 0});
        go->transform().SetLocalEulerAngles({0, 90, 0});
        fast = go->AddComponent<Pin>();
        fast->pulloutLocalPoint = {0, 0, -0.5f};
    }
    Frame();
    fast->StartMovement();
    // This overshoots the point at 0.5 by 0.3, so a test for nearness alone would not notice it.
    Drag({-40, 0}, 1); // 0.8 in one frame
    EXPECT_TRUE(fast->IsPulledOut);
    // With the two frames spent on the fast pin, the first pin is now 47 frames, or 0.94 s, past
    // its pullout and still visible. Ten more, 1.14 s in all, must have hidden it.
    Frames(45);
    EXPECT_TRUE(pin->gameObject()->ActiveSelf());
    Frames(10);
    EXPECT_FALSE(pin->gameObject()->ActiveSelf());
}

// Each round acts as a new session: a new scene and machine over the same open database. The third
// round loads what the second saved after loading, which shows that restored pins are written
// again without loss or duplicates.
TEST(TubesMachinePins, PulledOutPinsSurviveRepeatedSaveAndLoadRounds) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("jl-pins-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(SaveStore::Open(dir / "save.db"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Scene scene;
        TubesMachine* machine = nullptr;
        {
            Scene::BuildScope build(scene);
            machine = scene.CreateObject("TubesMachine")->AddComponent<TubesMachine>();
            machine->upgrades.resize(1);
            for (int i = 0; i < 3; ++i)
                machine->pins.push_back(
                    scene.CreateObject("Pin", &machine->transform())->AddComponent<Pin>());
        }
        machine->Load();
        if (round == 0) {
            EXPECT_TRUE(machine->GetPinsSaveData().empty());
            // Set in the order 2, 0, yet the list is expected as 0, 2: it follows the order of the
            // pins, not of the pulling.
            machine->pins[2]->IsPulledOut = true; // pulled out in this session
            machine->pins[0]->IsPulledOut = true;
        } else {
            // Checked straight after Load, with no frame between: restored pins are hidden at once
            // instead of sliding away.
            EXPECT_FALSE(machine->pins[0]->gameObject()->ActiveSelf());
            EXPECT_TRUE(machine->pins[1]->gameObject()->ActiveSelf());
            EXPECT_FALSE(machine->pins[2]->gameObject()->ActiveSelf());
        }
        EXPECT_EQ(machine->GetPinsSaveData(), (std::vector<int32_t>{0, 2}));
        machine->Save();
    }
    SaveStore::Save("TM_0_0_Pins", std::vector<int32_t>{1, 7, -2}); // ids that name no pin are skipped
    Scene scene;
    TubesMachine* machine = scene.CreateObject("TubesMachine")->AddComponent<TubesMachine>();
    machine->pins.push_back(scene.CreateObject("Pin")->AddComponent<Pin>());
    machine->pins.push_back(scene.CreateObject("Pin")->AddComponent<Pin>());
    machine->LoadPins(SaveStore::Load("TM_0_0_Pins", std::vector<int32_t>{}));
    // Two pins allow the ids 0 and 1, so 7 is too high, -2 too low, and only 1 remains.
    EXPECT_EQ(machine->GetPinsSaveData(), (std::vector<int32_t>{1}));
    SaveStore::Close();
    fs::remove_all(dir);
}

} // namespace
