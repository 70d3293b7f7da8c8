/*
 * Drives a DebugMenu in a small scene and checks the ways to open it, what it does to player
 * input, and its currency and mute actions. Touches and keys are queued on the process-wide Input
 * and take effect when the scene steps a frame, so the tests queue first, step, then look at the
 * menu. The button tests raise a click or call the menu directly, with no frame in between. Save
 * store, audio and input are shared by the whole process, so each rig resets that state at both
 * ends of its life.
 */
#include "devtools/DebugMenu.h"
#include "../e2e/Play.h"
#include "TestState.h"
#include "economy/CurrencyController.h"
#include "input/PlayerController.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "ui/widgets/HyperCasualButton.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr float W = 1080, H = 1920;

struct MenuRig {
    Scene scene;
    DebugMenu* menu = nullptr;
    GameObject* content = nullptr;
    PlayerController* player = nullptr;

    HyperCasualButton* addGold = nullptr;

    // The reset comes before the screen size, which the corner positions depend on. The closing
    // frame lets the enabled menu run once before a test queues input.
    MenuRig() {
        ResetProcessState();
        Input::SetScreenSize(static_cast<int>(W), static_cast<int>(H));
        {
            Scene::BuildScope build(scene); // scene data: fields are set before the menu is enabled
            player = scene.CreateObject("Player")->AddComponent<PlayerController>();
            content = scene.CreateObject("Panel");
            addGold =
                scene.CreateObject("Add Gold", &content->transform())->AddComponent<HyperCasualButton>();
            menu = scene.CreateObject("Debug Menu")->AddComponent<DebugMenu>();
            menu->content = content;
            menu->addGoldButton = addGold;
        }
        Frame();
    }
    ~MenuRig() { ResetProcessState(); }
    void Frame() { play::Frames(scene, 1); }
    // Finger i gets touch id i, and all land in the same frame. No end is queued, so the fingers
    // stay down in later frames.
    void Press(const std::vector<glm::vec2>& fingers) {
        for (size_t i = 0; i < fingers.size(); ++i)
            Input::QueueTouch(static_cast<int>(i), TouchPhase::Began, fingers[i].x, fingers[i].y);
        Frame();
    }
};

// Screen y grows upwards: the top corners sit at y 1900 and the bottom ones at 20.
const glm::vec2 TopLeft{20, H - 20}, TopRight{W - 20, H - 20}, BottomLeft{20, 20}, BottomRight{W - 20, 20},
    Middle{W / 2, H / 2};

TEST(DebugMenuGesture, OpensOnlyWithThreeFingersInTheThreeCorners) {
    // The corner band excludes its limit: 0.15 of the width 1080 is 162, and a finger at x 162
    // already counts as outside. A fourth finger spoils the gesture even with the three corners
    // held.
    const struct {
        const char* name;
        std::vector<glm::vec2> fingers;
        bool opens;
    } cases[] = {
        {"three corners", {TopLeft, TopRight, BottomLeft}, true},
        {"three corners, any order", {BottomLeft, TopLeft, TopRight}, true},
        {"corner edges just inside", {{0, H - 1}, {W - 1, H - 1}, {0, 0}}, true},
        {"four fingers", {TopLeft, TopRight, BottomLeft, Middle}, false},
        {"two in one corner", {TopLeft, TopLeft + glm::vec2(5, -5), BottomLeft}, false},
        {"bottom right instead of top right", {TopLeft, BottomRight, BottomLeft}, false},
        {"just outside the 15 % band", {{0.15f * W, H - 20}, TopRight, BottomLeft}, false},
        {"two fingers", {TopLeft, BottomLeft}, false},
    };
    for (const auto& c : cases) {
        // A new rig for each case, so no held finger or open menu carries over.
        MenuRig rig;
        rig.Press(c.fingers);
        EXPECT_EQ(rig.menu->IsOpen(), c.opens) << c.name;
        EXPECT_EQ(rig.content->ActiveSelf(), c.opens) << c.name;
    }
}

TEST(DebugMenuGesture, KeyChordQFJOpens) {
    MenuRig rig;
    Input::QueueKey('q', true);
    Input::QueueKey('f', true);
    rig.Frame();
    EXPECT_FALSE(rig.menu->IsOpen());
    // Q and F were never released, so J completes the chord a frame later.
    Input::QueueKey('j', true);
    rig.Frame();
    EXPECT_TRUE(rig.menu->IsOpen());
}

TEST(DebugMenuGesture, ClosingRestoresTheInputStateHeldWhenItOpened) {
    // The false case matters: a Close that simply enabled the player would pass with true alone.
    for (bool enabledBefore : {true, false}) {
        MenuRig rig;
        rig.player->IsEnabled = enabledBefore;
        rig.Press({TopLeft, TopRight, BottomLeft});
        ASSERT_TRUE(rig.menu->IsOpen());
        EXPECT_FALSE(rig.player->IsEnabled) << "scene presses do nothing while open";
        rig.Frame(); // still held: opening again changes nothing stored
        rig.menu->Close();
        EXPECT_FALSE(rig.menu->IsOpen());
        EXPECT_FALSE(rig.content->ActiveSelf());
        EXPECT_EQ(rig.player->IsEnabled, enabledBefore);
    }
}

TEST(DebugMenuButtons, ButtonsAreBoundWhileTheMenuIsEnabled) {
    MenuRig rig;
    auto* money = rig.scene.CreateObject("Currencies")->AddComponent<CurrencyController>();
    const uint64_t start = money->Gold.Amount;
    rig.addGold->onClicked.Raise();
    EXPECT_EQ(money->Gold.Amount, start + 5000000);
    rig.menu->SetEnabled(false);
    rig.addGold->onClicked.Raise();
    EXPECT_EQ(money->Gold.Amount, start + 5000000) << "unbound when disabled";
}

TEST(DebugMenuButtons, CurrencyButtonsChangeAndSaveAndClearingRaisesNoEvent) {
    const auto file = std::filesystem::temp_directory_path() / "jl_debugmenu_save.db";
    std::filesystem::remove(file);
    ASSERT_TRUE(SaveStore::Open(file));
    {
        // This scope destroys the rig before the store is closed and its file removed.
        MenuRig rig;
        auto* money = rig.scene.CreateObject("Currencies")->AddComponent<CurrencyController>();
        int changes = 0;
        ScopedConnection c = money->Gold.OnChanged.Subscribe([&](uint64_t) { ++changes; });
        const uint64_t start = money->Gold.Amount;
        rig.menu->AddGold();
        EXPECT_EQ(money->Gold.Amount, start + 5000000);
        EXPECT_EQ(SaveStore::Load("GoldAmount", uint64_t{0}), start + 5000000);
        rig.menu->ClearGold();
        EXPECT_EQ(money->Gold.Amount, 0u);
        // The fallback of 1 differs from the expected 0, so a missing key cannot pass for a saved
        // zero.
        EXPECT_EQ(SaveStore::Load("GoldAmount", uint64_t{1}), 0u);
        EXPECT_EQ(changes, 1) << "clearing writes the amount without telling the views";
        rig.menu->AddGems();
        EXPECT_EQ(SaveStore::Load("GemsAmount", uint64_t{0}), 500u);
    }
    SaveStore::Close();
    std::filesystem::remove(file);
}

} // namespace

namespace {

TEST(DebugMenuButtons, MuteSilencesTheEngineAndLeavesThePlayersSettingAlone) {
    MenuRig rig;
    const Audio::SoundId id = Audio::Register("test.debug.tick", AudioClip{{0.1f, 0.2f, 0.1f}, 48000});
    rig.menu->ToggleMute();
    EXPECT_TRUE(Audio::IsMuted());
    EXPECT_FALSE(Audio::Play(id));
    // The same id plays once the mute is lifted, which shows that the mute caused the earlier
    // refusal, not the clip.
    rig.menu->ToggleMute();
    EXPECT_TRUE(Audio::Play(id));
    EXPECT_EQ(SaveStore::Load("isSoundEnabled", true), true);
}

} // namespace
