// Sounds in the game's own scene (hud_level.json beside this file): an upgrade through the HUD plays
// its chime and the button its click; with sound off, also after a restart, nothing plays; the real
// binary reports what played.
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
        const size_t tail = clip.samples.size() - static_cast<size_t>(0.002f * Mixer::SampleRate);
        for (size_t i = tail; i < clip.samples.size(); ++i)
            ASSERT_LT(std::abs(clip.samples[i]), 0.02f) << "no click at the end, sample " << i;
        // Where nobody hears it, voices must still last as long
        EXPECT_EQ(GameSounds::Synthesise(sound, /*heard=*/false).samples.size(), clip.samples.size());
    }
}

class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        dir = fs::temp_directory_path() / ("jl-e2e-sound-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(LoadSceneData(LevelFile, data, error)) << error;
        ASSERT_TRUE(SaveStore::Open(SaveDirectory::SaveFile(dir)));
    }
    void TearDown() override {
        scene.reset();
        SaveStore::Close();
        ResetProcessState();
        fs::remove_all(dir);
    }
    void Build() {
        scene.reset();
        scene = std::make_unique<Scene>();
        BuildGameScene(*scene, data);
        Frames(40);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            scene->Tick(1 / 60.f);
            scene->EndFrame();
        }
    }
    void Tap(glm::vec2 p) {
        Input::QueueMouseButton(0, true, p.x, p.y);
        Frames(1);
        Input::QueueMouseButton(0, false, p.x, p.y);
        Frames(1);
    }
    static glm::vec2 OnScreen(const GameObject* go) {
        const glm::vec3 center = go->GetComponent<BoxCollider>()->GetBounds().center;
        return glm::vec2(CameraController::Instance->camera->GetWorldToScreenPoint(center));
    }
    static glm::vec2 OnScreen(const HyperCasualButton& button) {
        Canvas::ForceUpdateCanvases();
        glm::vec2 c[4];
        button.baseRect->GetScreenCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    // Buys the first line, selects its tubes machine and pays its first upgrade on the HUD.
    void UpgradeTubes() {
        ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(0);
        if (!line->IsBought) Tap(OnScreen(line->placeholder.container));
        ASSERT_TRUE(line->IsBought);
        Tap(OnScreen(line->tubesMachine()->gameObject()));
        Frames(40);
        Tap(OnScreen(*HUD::Instance->UpgradeInfoPanel->upgradeButton));
        Frames(60); // the fireworks
    }
    static std::map<std::string, int64_t> Counts() {
        std::map<std::string, int64_t> out;
        for (GameSound s : GameSounds::All)
            if (const int64_t n = Audio::PlayCount(GameSounds::Id(s)))
                out[std::string(GameSounds::Name(s))] = n;
        return out;
    }

    SceneData data;
    std::string error;
    fs::path dir;
    std::unique_ptr<Scene> scene;
    // What the settings window's sound toggle shows.
    static const char* Icon() {
        const SettingsWindow* w = SettingsWindow::Instance;
        const Sprite& icon = w->soundsButton->IconField->sprite;
        return icon == w->soundsOn ? "on" : icon == w->soundsOff ? "off" : "neither";
    }
    // From the HUD: the settings button, then the sound toggle, then back to the HUD.
    void ToggleInSettings() {
        Tap(OnScreen(*HUD::Instance->settingsButton));
        Frames(30);
        ASSERT_TRUE(SettingsWindow::Instance->IsOpen());
        Tap(OnScreen(*SettingsWindow::Instance->soundsButton));
        Tap(OnScreen(*SettingsWindow::Instance->closeButton));
        Frames(30);
    }
};

TEST_F(GameSoundTest, AnUpgradeChimesOnceAndWithSoundOffNothingPlaysAlsoAfterARestart) {
    Build();
    ASSERT_NE(SoundController::Instance, nullptr);
    EXPECT_TRUE(SoundController::Instance->IsEnabled()) << "a new player hears sound";
    EXPECT_STREQ(Icon(), "on");
    UpgradeTubes();
    const auto counts = Counts();
    EXPECT_EQ(counts.at("chime"), 1);
    EXPECT_EQ(counts.at("click"), 1) << "the upgrade button";
    EXPECT_GT(counts.count("pop"), 0u) << "the fireworks of the upgrade";

    ToggleInSettings();
    EXPECT_FALSE(SoundController::Instance->IsEnabled());
    EXPECT_STREQ(Icon(), "off");
    Audio::ResetCounts();
    Tap(OnScreen(*HUD::Instance->UpgradeInfoPanel->upgradeButton));
    Frames(30);
    EXPECT_TRUE(Counts().empty());

    Build(); // a restart from the same save
    EXPECT_FALSE(SoundController::Instance->IsEnabled());
    EXPECT_STREQ(Icon(), "off");
    UpgradeTubes();
    EXPECT_TRUE(Counts().empty());
    ToggleInSettings();
    EXPECT_STREQ(Icon(), "on");
    EXPECT_EQ(Counts(), (std::map<std::string, int64_t>{{"click", 1}}))
        << "the close button, once sound is on";
}

TEST_F(GameSoundTest, TheRunReportCountsEverySound) {
    SaveStore::Close();
    const fs::path report = dir / "report.json";
    const std::string cmd = std::string(JL_BINARY) + " --headless --frames 3 --level '" + LevelFile.string() +
                            "' --save-dir '" + dir.string() + "' --report '" + report.string() + "' 2>'" +
                            (dir / "log.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    const Json r = Json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    Json expected = Json::object();
    for (GameSound s : GameSounds::All)
        expected[std::string(GameSounds::Name(s))] = 0;
    EXPECT_EQ(r["sounds"], expected);
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The real binary in a window (SDL's offscreen video driver): a click on the HUD's settings button is
// heard through SDL's audio device — here its file-writing driver, whose output is read back — and
// where no device opens, the game says so in one line and plays on silently.
TEST_F(GameSoundTest, AWindowRunIsHeardThroughTheSdlDeviceOrSaysOnceThatThereIsNone) {
    Build(); // where the settings button is on the headless 1080×1920 screen
    const glm::vec2 button = OnScreen(*HUD::Instance->settingsButton) / 3.f; // on a 360×640 window
    scene.reset();
    SaveStore::Close();
    {
        std::ofstream script(dir / "click.jsonl");
        script << Json{{"t", 0.8}, {"type", "down"}, {"x", button.x}, {"y", button.y}}.dump() << "\n"
               << Json{{"t", 0.9}, {"type", "up"}, {"x", button.x}, {"y", button.y}}.dump() << "\n";
    }
    struct Case {
        const char* driver;
        bool heard;
    };
    for (const Case c : {Case{"disk", true}, Case{"none-such", false}}) {
        SCOPED_TRACE(c.driver);
        const fs::path out = dir / "out.raw", log = dir / "log.txt", report = dir / "report.json";
        fs::remove(out);
        const std::string cmd =
            std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=") + c.driver + " SDL_DISKAUDIOFILE='" +
            out.string() + "' " + JL_BINARY + " --size 360x640 --seconds 1.2 --level '" + LevelFile.string() +
            "' --save-dir '" + dir.string() + "' --input '" + (dir / "click.jsonl").string() +
            "' --report '" + report.string() + "' 2>'" + log.string() + "'";
        const int rc = std::system(cmd.c_str());
        const std::string text = ReadFile(log);
        if (rc != 0 && text.find("Window ") == std::string::npos)
            GTEST_SKIP() << "no offscreen window: " << text;
        ASSERT_EQ(rc, 0) << text;
        std::ifstream in(report);
        const Json r = Json::parse(in, nullptr, false);
        ASSERT_FALSE(r.is_discarded()) << text;
        EXPECT_EQ(r["sounds"]["click"], 1) << "the settings button";

        size_t warnings = 0;
        for (size_t at = text.find("no sound output"); at != std::string::npos;
             at = text.find("no sound output", at + 1))
            ++warnings;
        if (c.heard) {
            if (warnings) GTEST_SKIP() << "this SDL has no disk driver: " << text;
            const std::string raw = ReadFile(out);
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
            for (std::string line; std::getline(lines, line);)
                EXPECT_EQ(line.rfind('[', 0), 0u) << "only the game's own lines: " << line;
        }
    }
}

} // namespace
