// On the real scene data: a pin under a tube holds that tube's torn part until it is pulled out.
#include "../e2e/ScreenProbe.h"
#include "TestState.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/rope/RopeSimulation.h"
#include "platform/rope/scene/Rope.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "tube/Pin.h"
#include "tube/RopeSweepCut.h"
#include "tube/Shredder.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

TEST(PinOnTheLevel, HoldsItsTubesTornPartUntilPulledOut) {
    ResetProcessState();
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(std::filesystem::path(JL_SOURCE_DIR) / "data" / "level.json", data, error))
        << error;
    Input::SetScreenSize(1080, 1920);
    {
        // The inner block destroys the scene before the final ResetProcessState, so no component
        // is still alive when the shared state is reset.
        Scene scene;
        BuildGameScene(scene, data);
        const auto frames = [&](int n) { play::Frames(scene, n, 1 / 50.f); };
        frames(1);
        ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(0);
        ASSERT_TRUE(line->TryToBuy());
        TubesMachine* machine = line->tubesMachine();
        // Applied directly, so the test needs neither the gold nor the steps that lead to this
        // entry.
        machine->ApplyUpgrage(machine->upgrades[2]); // three tubes: the second and third hang over pins
        frames(150);                                 // grown to their full length
        Tube* tube = machine->tubeExtruders[1]->GetTube();
        Pin* pin = machine->pins[0];
        // Confirms that the second tube and the first pin belong together; the later height checks
        // mean nothing if the tube hangs elsewhere.
        ASSERT_NEAR(tube->transform().Parent()->Position().x, pin->transform().Position().x, 0.05f);
        const float pinTop = pin->transform().Position().y;
        // Read before the cut, so that any piece made from the torn part shows up as a difference.
        const int before = machine->PiecesSpawned();
        const glm::vec3 nozzle = tube->transform().Parent()->Position();
        tube->ropeSweepCut->WorldSpaceCut(nozzle + glm::vec3(-0.3f, -0.6f, 0),
                                          nozzle + glm::vec3(0.3f, -0.6f, 0), true);
        ASSERT_GT(tube->TornCount(), 0);
        frames(100);
        // Finds the tear as the place where one element's end particle is not the next one's
        // start, then takes the lowest particle from there on. With no such gap the result stays
        // at 1e9, hence the check of TornCount beforehand.
        const auto lowestTorn = [&] {
            const RopeActor& rope = *tube->rope->Actor();
            const auto positions = tube->rope->Simulation()->ParticlePositions();
            float lowest = 1e9f;
            for (size_t i = 1; i < rope.Elements().size(); ++i)
                if (rope.Elements()[i - 1].particleB != rope.Elements()[i].particleA)
                    for (size_t k = i; k < rope.Elements().size(); ++k)
                        lowest = std::min(lowest, positions[size_t(rope.Elements()[k].particleB)].y);
            return lowest;
        };
        EXPECT_GT(lowestTorn(), pinTop - 0.2f); // lying on the pin
        EXPECT_EQ(machine->PiecesSpawned(), before);

        // Pressed and dragged to the left, against its forward axis (+x): pulled out, it slides away
        // and the rope drops into the shredder.
        glm::vec2 at = play::ScreenPoint(pin->transform().Position());
        Input::QueueMouseButton(0, true, at.x, at.y);
        frames(1);
        ASSERT_TRUE(pin->IsPulling);
        // Moves 15 pixels a frame, at most 450 in all, and stops as soon as the pin counts as
        // pulled out. Each move gets its own frame, so the pin sees a drag and not one jump.
        for (int i = 0; i < 30 && !pin->IsPulledOut; ++i) {
            at.x -= 15;
            Input::QueueMouseMove(at.x, at.y);
            frames(1);
        }
        Input::QueueMouseButton(0, false, at.x, at.y);
        EXPECT_TRUE(pin->IsPulledOut);
        // 100 frames at 1/50 s give the pin and the rope 2 seconds to move away and fall.
        frames(100);
        EXPECT_FALSE(pin->gameObject()->ActiveSelf());
        EXPECT_EQ(machine->PinsPulled(), 1);
        EXPECT_GT(machine->PiecesSpawned(), before + 5);
    }
    ResetProcessState();
}

} // namespace
