// Sounds in the game's own scene (hud_level.json beside this file): an upgrade through the HUD plays
// its chime and the button its click; with sound off, also after a restart, nothing plays; the real
// binary reports what played.
#include "ScreenProbe.h"
#include "TestState.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "effects/GameSounds.h"
#include "effects/SoundController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "tube/TubesMachine.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/SettingsCasualButton.h"
#include "ui/widgets/UpgradeInfoPanel.h"
#include "ui/windows/HUD.h"
#include "ui/windows/SettingsWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The in-process scene and the real binary both load this one level, so a button position found in
// the first holds for the second.
const fs::path LevelFile = fs::path(JL_SOURCE_DIR) / "tests" / "e2e" / "hud_level.json";

TEST(GameSounds, EverySoundIsSoftShortAndEndsQuietly) {
    for (GameSound sound : GameSounds::All) {
        SCOPED_TRACE(std::string(GameSounds::Name(sound)));
        const AudioClip clip = GameSounds::Synthesise(sound);
        EXPECT_EQ(clip.sampleRate, Mixer::SampleRate);
        EXPECT_GT(clip.Duration(), 0.02f);
        EXPECT_LE(clip.Duration(), 0.7f);
        float peak = 0;
        for (float x : clip.samples)
            peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.1f) << "audible";
        EXPECT_LE(peak, 1.f);
        // The tail is the last 2 ms, which would be 96 samples at 48000 Hz. The length expected
        // above, over 20 ms, keeps this unsigned subtraction from wrapping.
        const size_t tail = clip.samples.size() - static_cast<size_t>(0.002f * Mixer::SampleRate);
        for (size_t i = tail; i < clip.samples.size(); ++i)
            ASSERT_LT(std::abs(clip.samples[i]), 0.02f) << "no click at the end, sample " << i;
        // Where nobody hears it, voices must still last as long
        EXPECT_EQ(GameSounds::Synthesise(sound, /*heard=*/false).samples.size(), clip.samples.size());
    }
}

// Keeps one store open and one level loaded while Build replaces the scene, so a test can restart
// the game on its own save.
class GameSoundTest : public play::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(LoadSceneData(LevelFile, data, error)) << error;
    }
    // Every call is a restart: saved progress carries over through the open store. The old scene
    // is destroyed first, because assigning the new one directly would construct it while the old
    // one was still alive.
    void Build() {
        scene.reset();
        scene = std::make_unique<Scene>();
        BuildGameScene(*scene, data);
        Frames(40);
    }
    // Buys the first line, selects its tubes machine and pays its first upgrade on the HUD.
    void UpgradeTubes() {
        ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(0);
        // After a restart the purchase comes back from the save and the placeholder is no longer
        // there to tap, so buying is skipped.
        if (!line->IsBought) Tap(play::BoxOnScreen(line->placeholder.container));
        ASSERT_TRUE(line->IsBought);
        Tap(play::BoxOnScreen(line->tubesMachine()->gameObject()));
        // The view needs time to reach the machine. The button's centre is worked out only after
        // this wait, so the tap lands where the panel is by then.
        Frames(40);
        Tap(play::Centre(*HUD::Instance->UpgradeInfoPanel->upgradeButton));
        Frames(60); // the fireworks
    }
    // Sounds that have not played are left out, so an empty map means silence and at() throws for
    // a missing sound.
    static std::map<std::string, int64_t> Counts() {
        std::map<std::string, int64_t> out;
        for (GameSound s : GameSounds::All)
            if (const int64_t n = Audio::PlayCount(GameSounds::Id(s)))
                out[std::string(GameSounds::Name(s))] = n;
        return out;
    }

    SceneData data;
    std::string error;
    // What the settings window's sound toggle shows.
    static const char* Icon() {
        // The sprite on show is compared with the window's two, and "neither" makes a wrong or
        // unset icon fail whichever state the test expects.
        const SettingsWindow* w = SettingsWindow::Instance;
        const Sprite& icon = w->soundsButton->IconField->sprite;
        return icon == w->soundsOn ? "on" : icon == w->soundsOff ? "off" : "neither";
    }
    // From the HUD: the settings button, then the sound toggle, then back to the HUD.
    void ToggleInSettings() {
        // Must start where the HUD shows its settings button. Three buttons are tapped on the way,
        // and their clicks count while sound is on.
        Tap(play::Centre(*HUD::Instance->settingsButton));
        Frames(30);
        ASSERT_TRUE(SettingsWindow::Instance->IsOpen());
        Tap(play::Centre(*SettingsWindow::Instance->soundsButton));
        Tap(play::Centre(*SettingsWindow::Instance->closeButton));
        Frames(30);
    }
};

TEST_F(GameSoundTest, AnUpgradeChimesOnceAndWithSoundOffNothingPlaysAlsoAfterARestart) {
    Build();
    ASSERT_NE(SoundController::Instance, nullptr);
    EXPECT_TRUE(SoundController::Instance->IsOn()) << "a new player hears sound";
    EXPECT_STREQ(Icon(), "on");
    UpgradeTubes();
    const auto counts = Counts();
    EXPECT_EQ(counts.at("chime"), 1);
    // UpgradeTubes taps three times, but the placeholder and the machine are boxes in the world,
    // so only the upgrade button clicks.
    EXPECT_EQ(counts.at("click"), 1) << "the upgrade button";
    EXPECT_GT(counts.count("pop"), 0u) << "the fireworks of the upgrade";

    ToggleInSettings();
    EXPECT_FALSE(SoundController::Instance->IsOn());
    EXPECT_STREQ(Icon(), "off");
    // Clears what played while sound was still on, so that the next check sees only the tap with
    // sound off.
    Audio::ResetCounts();
    Tap(play::Centre(*HUD::Instance->UpgradeInfoPanel->upgradeButton));
    Frames(30);
    EXPECT_TRUE(Counts().empty());

    Build(); // a restart from the same save
    EXPECT_FALSE(SoundController::Instance->IsOn());
    EXPECT_STREQ(Icon(), "off");
    UpgradeTubes();
    EXPECT_TRUE(Counts().empty());
    ToggleInSettings();
    EXPECT_STREQ(Icon(), "on");
    // Nothing has counted since the reset. The settings button is tapped with sound off and the
    // toggle adds no click of its own, so closing the window gives the single one.
    EXPECT_EQ(Counts(), (std::map<std::string, int64_t>{{"click", 1}}))
        << "the close button, once sound is on";
}

TEST_F(GameSoundTest, TheRunReportCountsEverySound) {
    // The binary is about to use the same save directory, so this process lets go of the store
    // first.
    SaveStore::Close();
    const Json r = play::RunGame(dir, "--frames 3 --level '" + LevelFile.string() + "'");
    ASSERT_FALSE(r.is_discarded());
    // Comparing whole objects requires the report to list silent sounds with 0 and to hold no
    // unknown names.
    Json expected = Json::object();
    for (GameSound s : GameSounds::All)
        expected[std::string(GameSounds::Name(s))] = 0;
    EXPECT_EQ(r["sounds"], expected);
}

// The real binary in a window (SDL's offscreen video driver): a click on the HUD's settings button is
// heard through SDL's audio device — here its file-writing driver, whose output is read back — and
// where no device opens, the game says so in one line and plays on silently.
TEST_F(GameSoundTest, AWindowRunIsHeardThroughTheSdlDeviceOrSaysOnceThatThereIsNone) {
    Build(); // where the settings button is on the headless 1080×1920 screen
    // Both screens are 9:16, so one factor serves both axes: 1080 / 3 = 360 and 1920 / 3 = 640. A
    // point at (960, 1800) becomes (320, 600).
    const glm::vec2 button = play::Centre(*HUD::Instance->settingsButton) / 3.f; // on a 360×640 window
    scene.reset();
    SaveStore::Close();
    // The temporary Script is destroyed at the end of this statement, which flushes and closes the
    // file before the binary reads it.
    play::Script(dir / "click.jsonl").Tap(0.8, button);
    struct Case {
        const char* driver;
        bool heard;
    };
    for (const Case c : {Case{"disk", true}, Case{"none-such", false}}) {
        SCOPED_TRACE(c.driver);
        const fs::path out = dir / "out.raw", log = dir / "log.txt", report = dir / "report.json";
        // Removes any earlier recording, so the samples read back can only come from this run.
        fs::remove(out);
        const std::string cmd =
            std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=") + c.driver + " SDL_DISKAUDIOFILE='" +
            out.string() + "' " + JL_BINARY + " --size 360x640 --seconds 1.2 --level '" + LevelFile.string() +
            "' --save-dir '" + dir.string() + "' --input '" + (dir / "click.jsonl").string() +
            "' --report '" + report.string() + "' 2>'" + log.string() + "'";
        const int rc = std::system(cmd.c_str());
        const std::string text = play::ReadFile(log);
        // A failed run that never logged "Window " is taken as a machine without the offscreen
        // driver. A failure after that text still fails the test below.
        if (rc != 0 && text.find("Window ") == std::string::npos)
            GTEST_SKIP() << "no offscreen window: " << text;
        ASSERT_EQ(rc, 0) << text;
        std::ifstream in(report);
        const Json r = Json::parse(in, nullptr, false);
        ASSERT_FALSE(r.is_discarded()) << text;
        // Expected with either driver: the count tells what the game played, not what a device put
        // out.
        EXPECT_EQ(r["sounds"]["click"], 1) << "the settings button";

        size_t warnings = 0;
        for (size_t at = text.find("no sound output"); at != std::string::npos;
             at = text.find("no sound output", at + 1))
            ++warnings;
        if (c.heard) {
            if (warnings) GTEST_SKIP() << "this SDL has no disk driver: " << text;
            const std::string raw = play::ReadFile(out);
            // Size in bytes of half a second of interleaved floats; two channels at 48000 Hz would
            // need 4 * 2 * 48000 / 2 = 192000. It also guarantees samples to search for a peak.
            ASSERT_GE(raw.size(), sizeof(float) * Mixer::Channels * Mixer::SampleRate / 2) << "half a second";
            std::vector<float> samples(raw.size() / sizeof(float));
            std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
            float peak = 0;
            for (float x : samples)
                peak = std::max(peak, std::abs(x));
            EXPECT_GT(peak, 0.05f) << "the click reached the device";
            EXPECT_LE(peak, 1.f);
        } else {
            EXPECT_EQ(warnings, 1u) << text;
            std::istringstream lines(text);
            // rfind from position 0 can match only at the line's start, so every line, even an
            // empty one, must begin with a bracket to pass.
            for (std::string line; std::getline(lines, line);)
                EXPECT_EQ(line.rfind('[', 0), 0u) << "only the game's own lines: " << line;
        }
    }
}

} // namespace
