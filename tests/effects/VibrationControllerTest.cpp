/*
 * Fires vibration triggers at a VibrationController and counts the pulses that reach the haptics
 * engine, to pin down the gap between pulses, the engine's own once-per-frame rule, and the on/off
 * switch with its save and icon. Restart stands for an app restart: it replaces the scene but
 * leaves the save store alone, so a state seen afterwards has come from the save.
 */
#include "effects/VibrationController.h"
#include "../e2e/Play.h"
#include "TestState.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "ui/widgets/SettingsCasualButton.h"
#include "ui/windows/SettingsWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

class VibrationTest : public play::StoreTest {
protected:
    void SetUp() override {
        // The base set-up runs first, before the controller that loads its state from the store is
        // created.
        StoreTest::SetUp();
        Restart();
    }
    // Icon() needs the settings window, so a test that reads it must pass true here.
    void Restart(bool withSettings = false) {
        scene.reset();
        scene = std::make_unique<Scene>();
        if (withSettings) {
            // The settings window's vibration icon, with one sprite per state.
            GameObject* go = scene->CreateObject("Settings");
            auto* button = go->AddComponent<SettingsCasualButton>();
            button->IconField = go->AddComponent<Image>();
            settings = go->AddComponent<SettingsWindow>();
            settings->vibroButton = button;
            settings->vibroOn = Sprite::Named("VibroOn");
            settings->vibroOff = Sprite::Named("VibroOff");
        }
        // Comes after the settings window, whose icon is expected to show the loaded state without
        // a frame being run.
        vibro = scene->CreateObject("Services")->AddComponent<VibrationController>();
    }
    std::string_view Icon() const { return settings->vibroButton->IconField->sprite.Name(); }
    static int64_t Light() { return Haptics::PulseCount(HapticPreset::LightImpact); }

    VibrationController* vibro = nullptr;
    SettingsWindow* settings = nullptr;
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
    // Four frames make 0.067 s, past the gap. The count of 1 below also shows that the earlier
    // heavy trigger was not kept for later.
    Frames(2);
    vibro->TriggerHeavyImpact();
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::HeavyImpact), 1);
}

// With no gap the controller lets all three triggers through; the second light one is dropped by
// the engine, while a different preset in the same frame still plays.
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

// The selection pulse starts a gap before the switch goes off. A trigger while off must not
// restart that gap, and the gap goes on running down: ten frames take it to zero or below.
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
    Restart(/*withSettings=*/true);
    EXPECT_TRUE(vibro->IsOn());
    EXPECT_EQ(Icon(), "VibroOn");
    vibro->ToggleVibro();
    EXPECT_FALSE(vibro->IsOn());
    EXPECT_EQ(Icon(), "VibroOff"); // at once
    // The fallback is the opposite of the expected value, so false can only come from the save.
    EXPECT_FALSE(SaveStore::Load("isVibroEnabled", true));
    vibro->EnableVibro(); // neither saves nor shows
    EXPECT_EQ(Icon(), "VibroOff");
    Restart(/*withSettings=*/true);
    EXPECT_FALSE(vibro->IsOn());
    EXPECT_EQ(Icon(), "VibroOff");

    scene->Destroy(settings->gameObject()); // a window gone stops listening
    // Ends the frame so that the destruction takes effect before the toggle, which must then work
    // with no window to update.
    scene->EndFrame();
    vibro->ToggleVibro();
    EXPECT_TRUE(SaveStore::Load("isVibroEnabled", false));
}

} // namespace
