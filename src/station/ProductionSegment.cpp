/*
 * Keeps a station's place in its upgrade list, takes payment for steps, and carries the result to
 * the panel, the label and the save store. One index drives it: the entry at the index is in force
 * and the one after it is being bought, so completing an upgrade just moves the index on. A paid
 * step passes from the gold check to the entry's progress, on to LevelUp once the target is met,
 * and ends by redrawing panel and label. The list must be filled before Load, which clamps saved
 * values against it.
 */
#include "station/ProductionSegment.h"

#include "economy/CurrencyController.h"
#include "effects/SoundController.h"
#include "input/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "station/IHud.h"
#include "station/ILevelTag.h"
#include "station/ILine.h"
#include "station/IUpgradeInfoPanel.h"
#include "station/UpgradeMode.h"

#include <algorithm>
#include <limits>

namespace {

// At most a few million entries of int size each: the sum fits an int64 with room to spare.
int SaturatedInt(int64_t value) {
    // Clamping comes before the cast because int can't hold every sum: targets of 2,000,000,000
    // twice give 4,000,000,001 with the starting 1, returned as 2,147,483,647.
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// None before the HUD exists, and in scenes without one.
IUpgradeInfoPanel* HudPanel() {
    IHud* hud = IHud::Current();
    return hud ? hud->Panel() : nullptr;
}

} // namespace

void ProductionSegment::OnCreate() {
    productionLine = gameObject()->GetComponentInParent<ILine>();
}

void ProductionSegment::OnDestroy() {
    // Ends the delayed call that Select registered under this station's id.
    Tweens::Kill(this);
}

// ---- upgrade list ----

IUpgradeable::Upgrade* ProductionSegment::CurrentUpgrade() const {
    const size_t next = static_cast<size_t>(currentUpgradeIndex) + 1;
    // The sign test matters here: index -1 converted to size_t and raised by one wraps to 0, which
    // would pick entry 0.
    return currentUpgradeIndex >= 0 && next < baseUpgrades.size() ? baseUpgrades[next] : nullptr;
}

IUpgradeable::Upgrade* ProductionSegment::PreviousUpgrade() const {
    const size_t k = static_cast<size_t>(currentUpgradeIndex);
    return currentUpgradeIndex >= 0 && k < baseUpgrades.size() ? baseUpgrades[k] : nullptr;
}

bool ProductionSegment::IsFullyUpgraded() const {
    // The size becomes an int before the subtraction, since an unsigned 0 - 1 would wrap to a huge
    // number. An empty list therefore counts as fully upgraded.
    return currentUpgradeIndex >= static_cast<int>(baseUpgrades.size()) - 1;
}

// Summed wide and held at the int maximum: scene data may give every entry a target near it.
int ProductionSegment::GetCurrentUpgradeLevel() const {
    int64_t level = 1;
    const int last = std::min(currentUpgradeIndex, static_cast<int>(baseUpgrades.size()) - 1);
    // Entry 0 is the starting state and adds no steps. With targets {1, 3, 4}, index 1 and 2 steps
    // paid on entry 2, the level is 1 + 3 + 2 = 6.
    for (int i = 1; i <= last; ++i)
        level += baseUpgrades[static_cast<size_t>(i)]->targetProgress;
    if (const IUpgradeable::Upgrade* next = CurrentUpgrade()) level += next->CurrentProgress();
    return SaturatedInt(level);
}

int ProductionSegment::GetLastUpgradeLevel() const {
    int64_t level = 0;
    // Targets {1, 3, 4} give 7, one less than GetCurrentUpgradeLevel returns once all are bought,
    // because the sum starts at 0.
    for (size_t i = 1; i < baseUpgrades.size(); ++i)
        level += baseUpgrades[i]->targetProgress;
    return SaturatedInt(level);
}

int ProductionSegment::Stage() const {
    const int index = productionLine ? productionLine->Index() : 0;
    return index < 0 ? 0 : index;
}

uint64_t ProductionSegment::Price() const {
    if (IsFullyUpgraded()) return 0; // nothing left to buy
    // The automatic price depends on level and stage alone; the hand-made one follows the progress
    // within the next entry.
    if (UpgradeMode::UseAutoValues) return autoUpgradeData.GetPrice(GetCurrentUpgradeLevel(), Stage());
    return CurrentUpgrade()->Price();
}

uint64_t ProductionSegment::AdditionalIncome() const {
    const bool full = IsFullyUpgraded();
    if (UpgradeMode::UseAutoValues) {
        // The last level equals the level before the final step: that step adds no automatic income.
        const int level = full ? GetLastUpgradeLevel() : GetCurrentUpgradeLevel();
        return autoUpgradeData.GetAdditionalIncome(level, Stage());
    }
    if (!full) return CurrentUpgrade()->AdditionalIncome();
    // With nothing left to buy, income comes from the entry in force, at its full-progress value.
    const IUpgradeable::Upgrade* done = PreviousUpgrade();
    return done ? done->AdditionalIncomeFinal() : 0;
}

// ---- paid steps ----

void ProductionSegment::TryToUpgrade() {
    CurrencyController* cc = CurrencyController::Instance;
    IUpgradeable::Upgrade* next = CurrentUpgrade();
    if (!cc || !next) return;
    // Price is read for both the check and the charge before the progress moves, because a further
    // step can change it.
    if (cc->Gold.Amount < Price()) return;
    cc->Gold.Reduce(Price());
    if (next->IncrementProgress())
        LevelUp(); // chimes
    else
        SoundController::Play(GameSound::Purchase, 1, 0.05f); // a step paid
    UpdateInfoPanel();
    UpdateLabel();
}

void ProductionSegment::LevelUp() {
    // The index moves first, so PreviousUpgrade now returns the entry just completed. The event is
    // raised last, when subscribers already find the new upgrade applied.
    currentUpgradeIndex++;
    if (IUpgradeable::Upgrade* done = PreviousUpgrade()) ApplyUpgrage(*done);
    if (IUpgradeInfoPanel* panel = HudPanel()) panel->PopupGift();
    SoundController::Play(GameSound::Chime);
    OnUpgrade.Raise(this);
}

// ---- selection ----

void ProductionSegment::StartLookingAtThis() {
    if (CameraController::Instance) CameraController::Instance->SelectVirtualCamera(virtualCamera);
}

void ProductionSegment::Select() {
    SoundController::Play(GameSound::Select, 1, 0.05f);
    StartLookingAtThis();
    if (IHud* hud = IHud::Current()) hud->ShowSelectableGroup();
    UpdateInfoPanel();
    // A station in a line hides the tags through that line; one without a line handles only its
    // own.
    if (productionLine)
        productionLine->ShowStationTags(false);
    else if (levelTag)
        levelTag->Hide();
    // Drops a call still waiting from an earlier Select, so selecting again restarts the delay
    // instead of running OnSelected twice.
    Tweens::Kill(this);
    Ref<ProductionSegment> self = this;
    Tweens::DelayedCall(
        SelectionDelay,
        [self] {
            // The call goes through a Ref and does nothing if the station is gone by then.
            if (ProductionSegment* s = self.Get()) {
                s->isSelected = true;
                s->OnSelected();
            }
        },
        /*unscaled=*/true)
        .SetId(this);
}

void ProductionSegment::Deselect() {
    if (productionLine)
        productionLine->ShowStationTags(true);
    else if (levelTag)
        levelTag->Show();
    isSelected = false;
}

// ---- panel and label ----

void ProductionSegment::UpdateInfoPanel() {
    IUpgradeInfoPanel* panel = HudPanel();
    if (!panel) return;
    // Entry 0 is never bought, so a list of 4 entries shows 3 steps.
    const int steps = static_cast<int>(baseUpgrades.size()) - 1;
    if (IUpgradeable::Upgrade* next = CurrentUpgrade()) {
        panel->SetLevel(GetCurrentUpgradeLevel());
        panel->SetDescription(next->Description());
        panel->SetPrice(Price());
        panel->SetProgressSteps(steps, currentUpgradeIndex);
        panel->SetProgress(next->CurrentProgress(), next->targetProgress);
        Ref<ProductionSegment> self = this;
        // The button's handler can outlive the station, hence the Ref instead of a plain pointer.
        panel->AssignUpgradeButtonEvent([self] {
            if (ProductionSegment* s = self.Get()) s->TryToUpgrade();
        });
    } else {
        panel->SetMaxLevel();
        panel->SetDescriptionMax();
        panel->SetMaxPrice();
        panel->SetProgressStepsMax(steps);
        panel->SetProgressMax();
    }
    // Shown in both cases: the whole line's final price, not this station's share.
    if (productionLine) panel->SetIncome(productionLine->FinalPrice());
}

void ProductionSegment::UpdateLabel() {
    if (!levelTag) return;
    if (IsFullyUpgraded()) {
        levelTag->SetMaxLevel();
    } else {
        levelTag->SetLevel(GetCurrentUpgradeLevel());
        levelTag->SetPrice(Price());
    }
}

// ---- saving ----

void ProductionSegment::Save() {
    SaveUpgradeState(KeyPrefix());
}

void ProductionSegment::Load() {
    LoadUpgradeState(KeyPrefix());
    // Only the entry in force is applied, not those before it, because each record is an absolute
    // state. Unlike LevelUp, this plays no chime and raises no event.
    if (IUpgradeable::Upgrade* current = PreviousUpgrade()) ApplyUpgrage(*current);
    UpdateLabel();
}

void ProductionSegment::SaveLastUpgrade(std::string_view prefix, int lineId, int stationId,
                                        size_t upgradeCount) {
    // Four upgrades save index 3. No progress is written, as a finished station has no next
    // upgrade.
    const int32_t last = upgradeCount == 0 ? 0 : static_cast<int32_t>(upgradeCount) - 1;
    SaveStore::Save(SaveKeyFor(prefix, lineId, stationId), last);
}

std::string ProductionSegment::SaveKeyFor(std::string_view prefix, int lineId, int stationId,
                                          std::string_view suffix) {
    std::string key(prefix);
    key += '_';
    key += std::to_string(lineId);
    key += '_';
    key += std::to_string(stationId);
    key += suffix;
    return key;
}

std::string ProductionSegment::SaveKey(std::string_view prefix, std::string_view suffix) const {
    return SaveKeyFor(prefix, productionLine ? productionLine->Id() : 0, id, suffix);
}

void ProductionSegment::LoadUpgradeState(std::string_view prefix) {
    const std::string key = SaveKey(prefix);
    const int saved = SaveStore::Load(key, int32_t{0});
    const int last = std::max(static_cast<int>(baseUpgrades.size()) - 1, 0);
    // With 4 entries, a saved 9 becomes 3; an empty list leaves 0.
    currentUpgradeIndex = std::clamp(saved, 0, last);
    if (currentUpgradeIndex != saved)
        Log::Warning(key, ": saved upgrade index ", saved, " is outside 0..", last, "; using ",
                     currentUpgradeIndex);
    IUpgradeable::Upgrade* next = CurrentUpgrade();
    // Fully upgraded: a progress value left in the store is ignored.
    if (!next) return;
    // Reaching the target completes an upgrade and moves the index on, so a saved progress is below it.
    const std::string progressKey = SaveKey(prefix, "_Progress");
    const int progress = SaveStore::Load(progressKey, int32_t{0});
    // A target of 4 allows 0 to 3. A target of 1 allows only 0.
    const int most = std::max(next->targetProgress - 1, 0);
    next->SetProgress(std::clamp(progress, 0, most));
    if (next->CurrentProgress() != progress)
        Log::Warning(progressKey, ": saved progress ", progress, " is outside 0..", most, "; using ",
                     next->CurrentProgress());
}

void ProductionSegment::SaveUpgradeState(std::string_view prefix) const {
    SaveStore::Save(SaveKey(prefix), int32_t{currentUpgradeIndex});
    // All upgrades share one progress key, so index and progress are written together; otherwise
    // old progress would be read as the next upgrade's.
    if (const IUpgradeable::Upgrade* next = CurrentUpgrade())
        SaveStore::Save(SaveKey(prefix, "_Progress"), int32_t{next->CurrentProgress()});
}

void ProductionSegment::AddTimelineColumns(std::vector<TimelineColumn>& out) const {
    out.push_back({ReportName(), currentUpgradeIndex});
}

void ProductionSegment::AddSaveKeys(std::vector<std::string>& out) const {
    out.push_back(SaveKey(KeyPrefix()));
    // Listed even when fully upgraded, since a value from an earlier save may still be stored.
    out.push_back(SaveKey(KeyPrefix(), "_Progress"));
}
