// LevelController: runs the level in the scene. It knows the selected line and the station or pin the
// player works with, turns presses into selecting, baking, buying and grabbing (the probes), moves
// between lines, announces level start (a line bought) and complete (a line fully upgraded), and
// loads all progress before the first frame and saves it whenever the game loses focus.
//
//   LevelController::Instance->SelectNextLine();
//   ScopedConnection c = LevelController::OnNewSelectable.Subscribe([] { ... });
//   controller->OnLevelStart.Subscribe([](int level) { ... });   // level: the running line number
//   if (controller->IsLevelComplete()) controller->StartNextLevel();   // the main menu's tap to play
//
// The HUD is reached through IHud::Current(), the money vault through MoneyVault::Instance; the
// first-run tutorial (TutorialScript.cpp) drives the HUD, the overlay and the line's filters itself.
// Cost: each probe is at most one ray or sphere cast; a line selection is O(lines).
#pragma once

#include "input/ILevelProbes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>

class ISelectable;
class ITutorialOverlay;
class Level;
class Moveable;
class ProductionLine;

class LevelController : public Component, public ILevelProbes {
public:
    static inline LevelController* Instance = nullptr;
    static constexpr float SelectableDistance = 32;
    static constexpr float BuyableDistance = 128;
    static constexpr float MoveableDistance = 64;
    static constexpr float MoveableRadius = 0.15f;

    Level* currentLevel = nullptr; // the level placed in the scene (scene data)
    uint32_t selectablesLayer = 0; // what the three probes may hit (scene data)
    uint32_t buyableLayer = 0;
    uint32_t moveablesLayer = 0;
    bool isTutorialAllowed = true; // the scene data may override it
    // The tutorial's overlay (scene data); a scene without one runs the tutorial without it.
    ITutorialOverlay* tutorialOverlay = nullptr;
    int currentProductionLineIndex = 0;
    ISelectable* CurrentSelectable = nullptr; // the selected station, or none in line view
    bool IsTutorialFinished = false;
    RoutineHandle tutorial; // the running tutorial routine, if any
    // The first-run tutorial's state: the step it is at (1..18; 0 while none ran), the back-button
    // step's flag and the presses counted in the speed-up step.
    int tutorialStep = 0;
    bool backButtonClicked = false;
    int clicksCount = 0;

    static inline Event<> OnLineSelected;     // after every line selection
    static inline Event<> OnNewSelectable;    // after a station was selected
    static inline Event<> OnTutorialFinished; // its closing popup opens on it
    static inline Event<> OnSaving;           // inside Save's batch: what joins it lands in the same commit
    static inline Event<> OnLevelSwitching;   // inside the switch's batch, after the old level's keys went
    Event<int> OnLevelStart, OnLevelComplete, OnLevelFail; // LevelEventNumber; the game never fails one

    // Levels after the first: the level events count on across levels, from the lines of the levels
    // before ("LevelEventBase"); the running level number from 1 ("LevelNumber").
    static constexpr const char* EventBaseKey = "LevelEventBase";
    static constexpr const char* LevelNumberKey = "LevelNumber";
    int levelEventBase = 0;
    int levelNumber = 1;
    // Whether a level loaded complete offers the next one (the main menu's map) once the game is ready;
    // the maxed preset stays in its level.
    bool moveOnFromCompleteLevel = true;
    // The completed window's payment for the level's last line: the gold the next level starts with.
    uint64_t rewardForNextLevel = 0;

    // The running number of a line's level events: levelEventBase + its Id + 1.
    int LevelEventNumber(const ProductionLine* line) const;
    // Every line of the level bought and fully upgraded.
    bool IsLevelComplete() const;
    // Replaces the level with the next one (LevelsGenerator::SpawnNextLevel): the old level's save keys
    // go in the same commit that stores the new level number, and gold becomes rewardForNextLevel (at
    // least the first line's price). Nothing without a generator, or while the tutorial runs.
    void StartNextLevel();

    // The one switch between hand-made and automatic upgrade values (UpgradeMode).
    bool UseAutoValues() const;
    void SetUseAutoValues(bool value);

    ProductionLine* CurrentProductionLine() const;
    Moveable* CurrentMoveable() const { return currentMoveable.Get(); }
    // The tutorial routine runs and has not marked itself finished.
    bool IsTutorialRunning() const;

    // Pointer probes, in the order the frame dispatcher calls them on a press; then the release.
    bool TryDetectSelectable() override; // selects a station of the current line under the pointer
    bool TryCreateJelly() override;      // a press while the container is selected bakes
    bool TryDetectLine() override;       // a press on the current line's placeholder buys it
    bool TryDetectMoveable() override;   // grabs the pin under the pointer
    bool TryClearMoveable() override;    // lets go of it

    // Line selection: moves the camera to the line and returns to line view.
    void SelectLine(int lineIndex);
    void SelectLine(const ProductionLine* line); // nothing when the line is not in the level
    void SelectNextLine();
    void SelectPreviousLine();
    void SelectCurrentLine(); // the HUD's back button
    void TryClearSelectable();
    void UpdateArrows();

    void Load();
    void Save(); // nothing while the tutorial runs
    void StartTutorial();
    void StopTutorial();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { Load(); }
    void OnFocusLost() override { Save(); }
    void OnDestroy() override;

private:
    void OnLineFullyUpgraded(ProductionLine* line);
    Routine TutorialScript(); // the whole first-run tutorial, one step after the other
    Routine BackButtonStep(); // waits until the player returns to the line view
    Connection tutorialBackListener;

    void ApplyLevelTheme() const;

    Ref<Moveable> currentMoveable;
    Connection fullyUpgraded;
};
