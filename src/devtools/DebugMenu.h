// DebugMenu: the hidden test panel — three fingers in three screen corners (top left, top right,
// bottom left) or the keys Q + F + J open it; its buttons add or clear gold and gems, delete the
// saves and show or hide the frame-rate counter. While open, presses on the scene do nothing.
//
//   auto* menu = go->AddComponent<DebugMenu>();
//   menu->content = panel; menu->addGoldButton = ...;          // scene data
//   menu->bindClick = [](GameObject* b, auto onClick) { ... };  // until the UI buttons exist
//
// It reaches PlayerController, CurrencyController and GameManager through their Instance (a
// missing one is skipped with one log line). Buttons are plain objects shown and hidden by the menu;
// their clicks come through `bindClick`. Without a `content` panel, the open menu draws its buttons
// with the debug GUI instead.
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

    // Subscribes a button's click (the UI button's click event, once it exists); the connection is
    // dropped when the menu is disabled. Unset: the buttons are not bound.
    std::function<Connection(GameObject* button, std::function<void()> onClick)> bindClick;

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
    void Missing(const char* service);

    bool isOpen_ = false;
    bool savesCleared_ = false;
    std::vector<ScopedConnection> bindings_;
    std::vector<std::string> warned_;
};
