// DebugMenu: the hidden test panel — three fingers in three screen corners (top left, top right,
// bottom left) or the keys Q + F + J open it; its buttons add or clear gold and gems, delete the
// saves and show or hide the frame-rate counter. While open, presses on the scene do nothing.
//
//   auto* menu = go->AddComponent<DebugMenu>();
//   menu->content = panel; menu->addGoldButton = ...;          // scene data
//   menu->hooks.addGoldAndSave = [](uint64_t n) { ... };       // wiring to the economy
//
// Parts it calls that live elsewhere (player input switch, currencies, save reset, button clicks)
// are reached through `hooks`; an unwired hook logs once and does nothing. Without a `content`
// panel, the open menu draws its buttons with the debug GUI instead.
// Cost: per frame, a look at the touch count and three keys.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

class GameObject;

class DebugMenu : public Component {
public:
    // Scene data.
    GameObject* closeButton = nullptr;
    GameObject* content = nullptr;
    GameObject* levelButtonsContainer = nullptr;
    Template levelButtonPrefab, levelRandomButtonPrefab;
    GameObject* nextLevelButton = nullptr;
    GameObject* restartLevelButton = nullptr;
    GameObject* completeLevelButton = nullptr;
    GameObject* loseLevelButton = nullptr;
    GameObject* addGoldButton = nullptr;
    GameObject* clearGoldButton = nullptr;
    GameObject* addGemsButton = nullptr;
    GameObject* clearGemsButton = nullptr;
    GameObject* clearSavesButton = nullptr;
    GameObject* clearSavesDoneButton = nullptr;
    GameObject* showFPSButton = nullptr;
    GameObject* hideFPSButton = nullptr;
    GameObject* FPSCounter = nullptr;

    bool wasPlayerControllerEnabledOnOpen = false;

    // Wiring to the game parts the menu drives.
    struct Hooks {
        std::function<bool()> isPlayerEnabled;        // PlayerController.Inctance.IsEnabled
        std::function<void(bool)> setPlayerEnabled;   // ... and its setter
        std::function<void(uint64_t)> addGoldAndSave; // gold Add(n), then CurrencyController SaveGold()
        std::function<void()> clearGoldAndSave;       // gold amount = 0 without events, then SaveGold()
        std::function<void(uint64_t)> addGemsAndSave; // gems Add(n), then SaveGems()
        std::function<void()> clearGemsAndSave;       // gems amount = 0 without events, then SaveGems()
        std::function<void()> clearAllSaves;          // GameManager ClearAllSaves()
        // Subscribes a button's click; the connection is dropped when the menu is disabled.
        std::function<Connection(GameObject* button, std::function<void()> onClick)> bindClick;
    } hooks;

    bool IsOpen() const { return isOpen_; }
    void Open();
    void Close();
    void Initialize();
    void DetectOpenCombination();

    void ChooseNextLevel() {}
    void RestartLevel() {}
    void CompleteLevel() {}
    void LoseLevel() {}
    void AddGold();
    void ClearGold();
    void AddGems();
    void ClearGems();
    void ClearSaves();
    void ShowFPS();
    void HideFPS();

    // True when each of the three corner rectangles (15 % of the screen each way) holds a touch.
    static bool CornersCovered(const std::vector<glm::vec2>& touches, float width, float height);

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void Update() override;

private:
    void DrawPanel(); // the debug GUI stand-in for a missing content panel
    void Missing(const char* hook);

    bool isOpen_ = false;
    bool savesCleared_ = false;
    std::vector<ScopedConnection> bindings_;
    std::vector<std::string> warned_;
};
