// DebugMenu: the hidden test panel — three fingers in three screen corners (top left, top right,
// bottom left) or the keys Q + F + J open it; its buttons add or clear gold and gems, delete the
// saves and show or hide the frame-rate counter. While open, presses on the scene do nothing.
//
//   auto* menu = go->AddComponent<DebugMenu>();
//   menu->content = panel; menu->addGoldButton = button; ...   // scene data
//
// It reaches PlayerController, CurrencyController and GameManager through their Instance (a
// missing one is skipped with one log line). Without a `content` panel, the open menu draws its
// buttons with the debug GUI instead.
// Cost: per frame, a look at the touch count and three keys.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

class BaseButton;
class GameObject;
class HyperCasualButton;

class DebugMenu : public Component {
public:
    // Scene data.
    BaseButton* closeButton = nullptr; // a plain UI button
    GameObject* content = nullptr;
    GameObject* levelButtonsContainer = nullptr;
    Template levelButtonPrefab, levelRandomButtonPrefab;
    HyperCasualButton* nextLevelButton = nullptr;
    HyperCasualButton* restartLevelButton = nullptr;
    HyperCasualButton* completeLevelButton = nullptr;
    HyperCasualButton* loseLevelButton = nullptr;
    HyperCasualButton* addGoldButton = nullptr;
    HyperCasualButton* clearGoldButton = nullptr;
    HyperCasualButton* addGemsButton = nullptr;
    HyperCasualButton* clearGemsButton = nullptr;
    HyperCasualButton* clearSavesButton = nullptr;
    HyperCasualButton* clearSavesDoneButton = nullptr;
    HyperCasualButton* showFPSButton = nullptr;
    HyperCasualButton* hideFPSButton = nullptr;
    GameObject* FPSCounter = nullptr;

    bool wasPlayerControllerEnabledOnOpen = false;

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
    void ToggleMute(); // the engine's mute (not the saved sound setting)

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
