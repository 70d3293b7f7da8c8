/*
 * Polls for an opening chord and runs a panel of test actions, drawn either by scene objects under
 * content or, without them, by DrawPanel. Both routes end in the same handlers: OnEnable
 * subscribes them to the assigned buttons, and DrawPanel calls them directly. Open and Close form
 * a pair around isOpen_, and between them the player controller is switched off and its earlier
 * state kept. The currency and save handlers look their controller up at each press, so one
 * created later is picked up.
 */
#include "devtools/DebugMenu.h"

#include "core/GameManager.h"
#include "economy/CurrencyController.h"
#include "input/PlayerController.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugGui.h"
#include "platform/input/Input.h"
#include "ui/widgets/HyperCasualButton.h"

#include <algorithm>

namespace {

// Null is accepted, so a scene may leave out any of the objects passed here.
void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetShown(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

struct Rect {
    float x, y, w, h;
    // Half-open on both axes: the left and bottom edges count as inside, the right and top edges
    // do not.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

} // namespace

// The origin is at the bottom left. On a 1000 by 2000 screen each corner is 150 by 300, so the top
// left one spans x 0 to 150 and y 1700 to 2000. The corners do not overlap, so one touch can never
// satisfy two of them.
bool DebugMenu::CornersCovered(const std::vector<glm::vec2>& touches, float w, float h) {
    const float cw = 0.15f * w, ch = 0.15f * h;
    const Rect corners[3] = {{0, h - ch, cw, ch}, {w - cw, h - ch, cw, ch}, {0, 0, cw, ch}};
    for (const Rect& r : corners)
        if (std::none_of(touches.begin(), touches.end(), [&](glm::vec2 p) { return r.Contains(p); }))
            return false;
    return true;
}

void DebugMenu::Missing(const char* service) {
    // warned_ holds strings, so the search compares text rather than pointers, and each name is
    // logged once per menu object.
    if (std::find(warned_.begin(), warned_.end(), service) != warned_.end()) return;
    warned_.push_back(service);
    Log::Warning("DebugMenu: no ", service, " in the scene");
}

void DebugMenu::OnStart() {
    Initialize();
}

void DebugMenu::Initialize() {
    SetShown(content, false);
    SetShown(clearSavesDoneButton, false);
    if (levelButtonsContainer)
        for (Transform* child : levelButtonsContainer->transform().Children())
            scene().Destroy(child->gameObject());
    // Also brings the two FPS buttons to their starting state, with only the show button visible.
    HideFPS();
}

void DebugMenu::OnEnable() {
    // The base pointer type lets the plain close button share one table with the others;
    // unassigned buttons are skipped below.
    const std::pair<BaseButton*, void (DebugMenu::*)()> table[] = {
        {closeButton, &DebugMenu::Close},
        {nextLevelButton, &DebugMenu::ChooseNextLevel},
        {restartLevelButton, &DebugMenu::RestartLevel},
        {completeLevelButton, &DebugMenu::CompleteLevel},
        {loseLevelButton, &DebugMenu::LoseLevel},
        {addGoldButton, &DebugMenu::AddGold},
        {clearGoldButton, &DebugMenu::ClearGold},
        {addGemsButton, &DebugMenu::AddGems},
        {clearGemsButton, &DebugMenu::ClearGems},
        {clearSavesButton, &DebugMenu::ClearSaves},
        {showFPSButton, &DebugMenu::ShowFPS},
        {hideFPSButton, &DebugMenu::HideFPS},
    };
    for (const auto& [button, handler] : table)
        if (button)
            bindings_.emplace_back(button->onClicked.Subscribe([this, h = handler] { (this->*h)(); }));
}

void DebugMenu::OnDisable() {
    bindings_.clear();
}

void DebugMenu::Update() {
    // Runs before the drawing, so a menu opened in this frame also appears in it.
    DetectOpenCombination();
    if (isOpen_ && !content) DrawPanel();
}

void DebugMenu::DetectOpenCombination() {
    // Exactly three touches; a fourth finger stops the corner check.
    if (Input::TouchCount() == 3) {
        std::vector<glm::vec2> touches;
        for (int i = 0; i < 3; ++i)
            touches.push_back(Input::GetTouch(i).position);
        if (CornersCovered(touches, static_cast<float>(Input::ScreenWidth()),
                           static_cast<float>(Input::ScreenHeight())))
            Open();
    } else if (Input::GetKey('q') && Input::GetKey('f') && Input::GetKey('j')) {
        Open();
    }
}

void DebugMenu::Open() {
    // The chord is reported on every frame it is held. Without this guard a second call would
    // record the already disabled player state, and Close would then leave the player switched
    // off.
    if (isOpen_) return;
    isOpen_ = true;
    SetShown(content, true);
    if (PlayerController* player = PlayerController::Inctance) {
        wasPlayerControllerEnabledOnOpen = player->IsEnabled;
        player->IsEnabled = false;
    } else {
        Missing("PlayerController");
    }
}

void DebugMenu::Close() {
    // A Close without an Open must not write an outdated state to the player.
    if (!isOpen_) return;
    isOpen_ = false;
    SetShown(content, false);
    if (PlayerController* player = PlayerController::Inctance)
        player->IsEnabled = wasPlayerControllerEnabledOnOpen;
}

void DebugMenu::AddGold() {
    if (CurrencyController* c = CurrencyController::Instance) {
        c->Gold.Add(5000000);
        c->SaveGold();
    } else {
        Missing("CurrencyController");
    }
}

void DebugMenu::ClearGold() {
    if (CurrencyController* c = CurrencyController::Instance) {
        c->Gold.Amount = 0; // without events: the views show the old amount until the next change
        c->SaveGold();
    } else {
        Missing("CurrencyController");
    }
}

void DebugMenu::AddGems() {
    if (CurrencyController* c = CurrencyController::Instance) {
        c->Gems.Add(500);
        c->SaveGems();
    } else {
        Missing("CurrencyController");
    }
}

void DebugMenu::ClearGems() {
    if (CurrencyController* c = CurrencyController::Instance) {
        c->Gems.Amount = 0;
        c->SaveGems();
    } else {
        Missing("CurrencyController");
    }
}

void DebugMenu::ClearSaves() {
    if (GameManager* gm = GameManager::Instance)
        gm->ClearAllSaves();
    else
        Missing("GameManager");
    // The flag changes the label in DrawPanel, while the two calls below swap the buttons of the
    // scene panel.
    savesCleared_ = true;
    SetShown(clearSavesButton, false);
    SetShown(clearSavesDoneButton, true);
}

void DebugMenu::ShowFPS() {
    SetShown(showFPSButton, false);
    SetShown(hideFPSButton, true);
    SetShown(FPSCounter, true);
}

void DebugMenu::HideFPS() {
    SetShown(showFPSButton, true);
    SetShown(hideFPSButton, false);
    SetShown(FPSCounter, false);
}

// The engine's mute, for development: not saved, and apart from the player's sound setting.
void DebugMenu::ToggleMute() {
    Audio::SetMuted(!Audio::IsMuted());
}

void DebugMenu::DrawPanel() {
    const glm::vec2 screen = DebugGui::ScreenSize();
    // On a 1000 by 2000 screen this gives x 150, y 400, width 700 and height 900.
    const DebugGui::Rect area{screen.x * 0.15f, screen.y * 0.2f, screen.x * 0.7f, screen.y * 0.45f};
    if (DebugGui::BeginWindow("Debug Menu", area)) {
        if (DebugGui::LayoutButton("Add gold")) AddGold();
        DebugGui::SameLine();
        if (DebugGui::LayoutButton("Clear gold")) ClearGold();
        if (DebugGui::LayoutButton("Add gems")) AddGems();
        DebugGui::SameLine();
        if (DebugGui::LayoutButton("Clear gems")) ClearGems();
        if (DebugGui::LayoutButton(savesCleared_ ? "Saves cleared" : "Clear saves")) ClearSaves();
        // Read once, so the label and the action chosen by the press agree.
        const bool fpsShown = FPSCounter && FPSCounter->ActiveSelf();
        if (FPSCounter && DebugGui::LayoutButton(fpsShown ? "Hide FPS" : "Show FPS"))
            fpsShown ? HideFPS() : ShowFPS();
        if (DebugGui::LayoutButton(Audio::IsMuted() ? "Unmute sound" : "Mute sound")) ToggleMute();
        DebugGui::Separator();
        if (DebugGui::LayoutButton("Close")) Close();
    }
    // Called whatever BeginWindow returned, which keeps the two calls paired.
    DebugGui::EndWindow();
}
