#include "effects/VibrationController.h"
#include "TestState.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        dir = FreshTestDirectory();
        SaveStore::Open(dir / "save.db");
        Restart();
    }
    void TearDown() override {
        scene.reset();
        SaveStore::Close();
        fs::remove_all(dir);
        ResetProcessState();
    }
    void Restart() {
        scene.reset();
        scene = std::make_unique<Scene>();
        vibro = scene->CreateObject("Services")->AddComponent<VibrationController>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene->Tick(1 / 60.f);
            scene->EndFrame();
        }
    }
    static int64_t Light() { return Haptics::PulseCount(HapticPreset::LightImpact); }

    fs::path dir;
    std::unique_ptr<Scene> scene;
    VibrationController* vibro = nullptr;
};

TEST_F(VibrationTest, TwoTriggersInOneFramePlayOnePulse) {
    Frames(1);
    vibro->TriggerLightImpact();
    vibro->TriggerMediumImpact(); // within the gap: dropped, not delayed
    vibro->TriggerLightImpact();
    EXPECT_EQ(Light(), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::MediumImpact), 0);
    Frames(2); // 0.033 s of the 0.05 s gap
    vibro->TriggerHeavyImpact();
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::HeavyImpact), 0);
    Frames(2);
    vibro->TriggerHeavyImpact();
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::HeavyImpact), 1);
}

TEST_F(VibrationTest, WithoutAGapTheEngineStillPlaysAPresetOncePerFrame) {
    vibro->delay = 0;
    Frames(1);
    vibro->TriggerLightImpact();
    vibro->TriggerLightImpact();
    vibro->TriggerSuccess();
    EXPECT_EQ(Light(), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::Success), 1);
    Frames(1);
    vibro->TriggerLightImpact();
    EXPECT_EQ(Light(), 2);
}

TEST_F(VibrationTest, OffPlaysNothingAndLeavesTheGapAsItWas) {
    Frames(1);
    vibro->TriggerSelection();
    vibro->DisableVibro();
    const float gap = vibro->currentDelay;
    vibro->TriggerWarning();
    EXPECT_EQ(vibro->currentDelay, gap);
    Frames(10);
    vibro->TriggerFailure();
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::Warning) + Haptics::PulseCount(HapticPreset::Failure), 0);
    EXPECT_LE(vibro->currentDelay, 0);
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::Selection), 1);
}

TEST_F(VibrationTest, FreshInstallIsOnAndTheToggleSurvivesARestart) {
    std::vector<bool> shown;
    VibrationController::DisplayVibroState = [&](bool on) { shown.push_back(on); };
    Restart();
    EXPECT_TRUE(vibro->IsVibroEnabled);
    vibro->ToggleVibro();
    EXPECT_FALSE(vibro->IsVibroEnabled);
    EXPECT_FALSE(SaveStore::Load("isVibroEnabled", true));
    vibro->EnableVibro(); // neither saves nor shows
    Restart();
    EXPECT_FALSE(vibro->IsVibroEnabled);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
}

} // namespace
