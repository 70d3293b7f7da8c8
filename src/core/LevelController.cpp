/*
 * Directs play within one level around two pieces of state: the index of the current line and the
 * selected station. The probes turn presses into selecting, baking, buying or grabbing, and
 * SelectLine moves between lines, dropping the selected station and redoing the arrows. Load
 * restores progress and Save stores it in one batch, while StartNextLevel swaps the level and
 * rewrites the saved keys in one commit before loading the new one. While the tutorial runs,
 * saving, arrow updates and level switches do nothing.
 */
#include "core/LevelController.h"

#include "container/Container.h"
#include "core/Level.h"
#include "core/LevelsGenerator.h"
#include "core/ProductionLine.h"
#include "economy/CurrencyController.h"
#include "economy/MoneyVault.h"
#include "effects/ColorsController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/save/SaveStore.h"
#include "station/IHud.h"
#include "station/ISelectable.h"
#include "station/ProductionSegment.h"
#include "station/UpgradeMode.h"
#include "tube/Moveable.h"

#include <algorithm>

namespace {

// The object under the pointer, seen from the main camera's rig.
GameObject* PointerHit(bool sphere, float maxDistance, uint32_t mask) {
    // Without a rig or a camera the casting probes find nothing, so their presses are ignored.
    const CameraController* rig = CameraController::Instance;
    if (!rig || !rig->camera) return nullptr;
    const Ray ray = rig->camera->GetScreenPointerRay();
    RaycastHit hit;
    const bool found = sphere
                           ? Physics::SphereCast(ray, LevelController::MoveableRadius, maxDistance, mask, hit)
                           : Physics::Raycast(ray, maxDistance, mask, hit);
    return found && hit.collider ? hit.collider->gameObject() : nullptr;
}

} // namespace

void LevelController::OnCreate() {
    Instance = this;
    ILevelProbes::SetCurrent(this);
}

void LevelController::OnDestroy() {
    fullyUpgraded.Disconnect();
    tutorialBackListener.Disconnect();
    // Cleared only while it still points here: if another controller has taken the slot since,
    // destroying this one must not empty it.
    if (Instance == this) Instance = nullptr;
    if (ILevelProbes::Current() == this) ILevelProbes::SetCurrent(nullptr);
}

void LevelController::OnEnable() {
    // Dropping any earlier connection first keeps a single subscription, so a completed line is
    // announced once.
    fullyUpgraded.Disconnect();
    fullyUpgraded =
        ProductionLine::OnFullyUpgraded.Subscribe([this](ProductionLine* l) { OnLineFullyUpgraded(l); });
}

void LevelController::OnDisable() {
    fullyUpgraded.Disconnect();
}

bool LevelController::UseAutoValues() const {
    return UpgradeMode::UseAutoValues;
}

void LevelController::SetUseAutoValues(bool value) {
    UpgradeMode::UseAutoValues = value;
}

ProductionLine* LevelController::CurrentProductionLine() const {
    return currentLevel ? currentLevel->GetProductionLine(currentProductionLineIndex) : nullptr;
}

bool LevelController::IsTutorialRunning() const {
    // Finishing is the script's last step, so a script that has marked itself done runs no longer.
    return !IsTutorialFinished && isTutorialAllowed && tutorial && scene().Routines().IsRunning(tutorial);
}

// ---- probes ----

bool LevelController::TryDetectSelectable() {
    if (CurrentSelectable) return false; // back to the line view first
    GameObject* hit = PointerHit(false, SelectableDistance, selectablesLayer);
    if (!hit) return false;
    ISelectable* selectable = hit->GetComponent<ISelectable>(); // on the object itself only
    if (!selectable) return false;
    // Stations must belong to the current line; a selectable that is not a ProductionSegment skips
    // this test and is accepted whichever line is current.
    if (auto* station = dynamic_cast<ProductionSegment*>(selectable))
        if (station->productionLine != CurrentProductionLine()) return false;
    // Stored before Select and the event, so code run by either already finds the new selection.
    CurrentSelectable = selectable;
    selectable->Select();
    OnNewSelectable.Raise();
    return true;
}

bool LevelController::TryCreateJelly() {
    // The press that selects a container comes before its selection delay, so it never bakes.
    auto* container = dynamic_cast<Container*>(CurrentSelectable);
    if (!container || !container->IsSelected()) return false;
    container->StartBaking();
    return true;
}

bool LevelController::TryDetectLine() {
    ProductionLine* current = CurrentProductionLine();
    if (!current || current->IsBought) return false;
    GameObject* hit = PointerHit(false, BuyableDistance, buyableLayer);
    if (!hit) return false;
    // The collider may sit on a child of the line, so the search climbs its parents. The
    // placeholder of another line is then refused, even when it is in view.
    ProductionLine* line = hit->GetComponentInParent<ProductionLine>();
    if (!line || line != current) return false;
    if (!line->TryToBuy()) return false;
    // The purchase can bring the line after this one into view, which the Up arrow depends on.
    UpdateArrows();
    const int level = LevelEventNumber(line);
    OnLevelStart.Raise(level);
    Log::Info("OnLevelStart: ", level);
    return true;
}

bool LevelController::TryDetectMoveable() {
    // A sphere of MoveableRadius is cast instead of a thin ray, so a press slightly beside a pin
    // still grabs it.
    GameObject* hit = PointerHit(true, MoveableDistance, moveablesLayer);
    Moveable* moveable = hit ? hit->GetComponent<Moveable>() : nullptr;
    if (!moveable) return false;
    currentMoveable = moveable;
    moveable->StartMovement();
    return true;
}

bool LevelController::TryClearMoveable() {
    Moveable* moveable = currentMoveable.Get();
    if (!moveable) return false;
    moveable->StopMovement();
    currentMoveable.Reset();
    return true;
}

// ---- line selection ----

void LevelController::SelectLine(int lineIndex) {
    // The index is not range-checked here, so callers pass one that names a line; the next and
    // previous steps look the neighbour up first.
    currentProductionLineIndex = lineIndex;
    if (ProductionLine* line = CurrentProductionLine()) line->Select();
    if (IHud* hud = IHud::Current()) hud->ShowMainGroup();
    TryClearSelectable();
    UpdateArrows();
    OnLineSelected.Raise();
}

void LevelController::SelectLine(const ProductionLine* line) {
    if (!currentLevel) return;
    if (std::optional<int> index = currentLevel->GetProductionLineIndex(line)) SelectLine(*index);
}

void LevelController::SelectNextLine() {
    if (currentLevel && currentLevel->GetProductionLine(currentProductionLineIndex + 1))
        SelectLine(currentProductionLineIndex + 1);
}

void LevelController::SelectPreviousLine() {
    if (currentLevel && currentLevel->GetProductionLine(currentProductionLineIndex - 1))
        SelectLine(currentProductionLineIndex - 1);
}

void LevelController::SelectCurrentLine() {
    SelectLine(currentProductionLineIndex);
}

void LevelController::TryClearSelectable() {
    if (!CurrentSelectable) return;
    // The station is still CurrentSelectable while its Deselect runs; the pointer is cleared only
    // afterwards.
    CurrentSelectable->Deselect();
    CurrentSelectable = nullptr;
}

void LevelController::UpdateArrows() {
    if (IsTutorialRunning()) return; // the tutorial shows and hides the arrows itself
    const auto present = [this](int index) {
        const ProductionLine* line = currentLevel ? currentLevel->GetProductionLine(index) : nullptr;
        // A line that exists but is switched off counts as absent, so its arrow stays hidden.
        return line && line->gameObject()->ActiveSelf();
    };
    // One arrow: shown with its click wired to `step` while the line it leads to is there.
    IHud* hud = IHud::Current();
    if (!hud) return;
    Ref<LevelController> self = this;
    const auto arrow = [&](int toIndex, IHud::Arrow which, void (LevelController::*step)()) {
        if (!present(toIndex)) return hud->SetArrowShown(which, false);
        hud->SetArrowShown(which, true);
        // The HUD keeps this action beyond the call, so it holds a Ref and checks it at the click
        // instead of capturing a bare pointer to the controller.
        hud->SetArrowAction(which, [self, step] {
            if (LevelController* c = self.Get()) (c->*step)();
        });
    };
    arrow(currentProductionLineIndex + 1, IHud::Arrow::Up, &LevelController::SelectNextLine);
    arrow(currentProductionLineIndex - 1, IHud::Arrow::Down, &LevelController::SelectPreviousLine);
}

// ---- level events ----

void LevelController::OnLineFullyUpgraded(ProductionLine* line) {
    if (!line || !currentLevel || !currentLevel->GetProductionLineIndex(line)) return; // a level going away
    OnLevelComplete.Raise(LevelEventNumber(line));
    // The log names the selected line, which is the completed one whenever the player upgrades it.
    const ProductionLine* current = CurrentProductionLine();
    Log::Info("OnLevelComplete: ", LevelEventNumber(current ? current : line));
}

// ---- loading and saving ----

void LevelController::Load() {
    if (!currentLevel) {
        Log::Error("LevelController: no level to load");
        return;
    }
    // Saved numbers below their floor are raised to it: a base of -4 becomes 0 and a level number
    // of 0 becomes 1.
    levelEventBase = std::max(SaveStore::Load(EventBaseKey, int32_t{0}), 0);
    levelNumber = std::max(SaveStore::Load(LevelNumberKey, int32_t{1}), 1);
    // Lines are loaded before SelectLine below, because the arrows read whether the neighbouring
    // lines are active.
    currentLevel->Load();
    ApplyLevelTheme();
    int index = SaveStore::Load("prodLine", int32_t{0});
    const int last = static_cast<int>(currentLevel->ProductionLines.size()) - 1;
    // With three lines last is 2, so a saved 3 or -1 falls back to 0. A level without lines has
    // last at -1 and skips the check.
    if (last >= 0 && (index < 0 || index > last)) {
        Log::Warning("prodLine: saved line ", index, " is outside 0..", last, "; using 0");
        index = 0;
    }
    IsTutorialFinished = SaveStore::Load("IsTutorialFinished", false);
    SelectLine(index);
    if (MoneyVault* vault = MoneyVault::Instance) vault->Load();
    // Started last, so the script begins with the lines, the selection and the vault already in
    // place.
    if (!IsTutorialFinished && isTutorialAllowed) StartTutorial();
}

void LevelController::Save() {
    if (IsTutorialRunning()) return; // tutorial progress is not kept
    SaveStore::Batch batch;
    SaveStore::Save("prodLine", int32_t{currentProductionLineIndex});
    SaveStore::Save("IsTutorialFinished", IsTutorialFinished);
    if (currentLevel) currentLevel->Save();
    if (MoneyVault* vault = MoneyVault::Instance) vault->Save();
    if (CurrencyController* cc = CurrencyController::Instance) {
        cc->SaveGold();
        cc->SaveGems();
    }
    OnSaving.Raise();
}

void LevelController::StartTutorial() {
    // Ends a script that is already running, so two never drive the HUD and the overlay at once.
    StopTutorial();
    tutorial = StartRoutine(TutorialScript());
}

void LevelController::StopTutorial() {
    if (tutorial) StopRoutine(tutorial);
    tutorialBackListener.Disconnect(); // a back-button step cut short
}

// ---- levels ----

int LevelController::LevelEventNumber(const ProductionLine* line) const {
    // With a base of 3, the line with Id 1 gets 3 + 1 + 1 = 5. A null line counts as Id 0.
    return levelEventBase + (line ? line->Id() : 0) + 1;
}

bool LevelController::IsLevelComplete() const {
    return currentLevel && currentLevel->IsComplete();
}

void LevelController::ApplyLevelTheme() const {
    if (ColorsController* colors = ColorsController::Instance; colors && currentLevel)
        colors->ApplyThemeAt(currentLevel->colorTheme);
}

void LevelController::StartNextLevel() {
    LevelsGenerator* generator = LevelsGenerator::Instance;
    if (!generator || !currentLevel || IsTutorialRunning()) return;
    // Collected before the spawn, while the old level and its stations are still there to name
    // their keys.
    const std::vector<std::string> oldKeys = currentLevel->SaveKeys();
    // A base of 3 and a level of four lines give 7, so the next level's first line is event 8.
    const int nextBase = levelEventBase + static_cast<int>(currentLevel->ProductionLines.size());
    // The station and the pin are let go while their objects still exist. CurrentSelectable is a
    // plain pointer and would otherwise outlive the station it points to.
    TryClearSelectable();
    TryClearMoveable();
    generator->SpawnNextLevel(); // the old level goes off at once and is destroyed at the frame's end
    Level* next = generator->CurrentLevel();
    // The base, the level number, the gold and the saved keys change only below this check, so a
    // failed spawn leaves all of them as they were.
    if (!next) {
        Log::Error("LevelController: the next level could not be spawned");
        return;
    }
    currentLevel = next;
    currentProductionLineIndex = 0;
    levelEventBase = nextBase;
    ++levelNumber;
    // Only the reward crosses; at least the first line's price, so the new level can start at once.
    const ProductionLine* first = next->GetProductionLine(0);
    // A reward of 300 with a first line priced 500 gives 500; a reward of 800 gives 800. Gold left
    // over from the old level is replaced, not added.
    const uint64_t gold = std::max(rewardForNextLevel, first ? first->price : uint64_t{0});
    rewardForNextLevel = 0;
    CurrencyController* cc = CurrencyController::Instance;
    if (cc) cc->Gold.Set(gold);
    MoneyVault* vault = MoneyVault::Instance;
    // Emptied before the vault is saved in the batch below, so the old level's amount is not
    // stored for the new one.
    if (vault) vault->CurrentAmount = 0;
    // Before the commit, so that a log reader (the kill test) knows the next commit is the switch.
    Log::Info("Level ", levelNumber, ": level id ", next->id, ", level events from ", levelEventBase + 1);
    {
        // One commit: a kill leaves the old level complete or the new one fresh, never a mix.
        SaveStore::Batch batch;
        for (const std::string& key : oldKeys)
            SaveStore::Remove(key);
        // The new level's keys go as well, since next->Load would read a value left under one of
        // them as progress already made.
        for (const std::string& key : next->SaveKeys())
            SaveStore::Remove(key);
        generator->Save();
        OnLevelSwitching.Raise();
        SaveStore::Save(EventBaseKey, int32_t{levelEventBase});
        SaveStore::Save(LevelNumberKey, int32_t{levelNumber});
        SaveStore::Save("prodLine", int32_t{0});
        if (vault) vault->Save();
        if (cc) cc->SaveGold();
    }
    // Runs after the batch has closed, so it reads the cleared keys and the new level starts with
    // no line bought.
    next->Load();
    ApplyLevelTheme();
    SelectLine(0);
    if (vault) vault->Load();
}
