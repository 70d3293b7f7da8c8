// ProductionSegment: the common base of a line's stations (tubes machine, container, sell
// area): identity, upgrade list and index, the paid-step upgrade, selection, activation, and the
// global event announcing a completed upgrade. Stations override the virtual steps below.
//
//   class Container : public ProductionSegment { ... void ApplyUpgrage(IUpgradeable::Upgrade&) override; };
//   station->TryToUpgrade();              // pays one step when gold covers Price()
//   ProductionSegment::OnUpgrade.Subscribe([](IUpgradeable* u) { ... });
//
// Cost: Price/level queries walk the upgrade list (a handful of entries).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "station/AutoUpgradeData.h"
#include "station/IActivateable.h"
#include "station/ILookable.h"
#include "station/ISelectable.h"
#include "station/IUpgradeable.h"
#include "station/PlayHints.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

class ILevelTag;
class ILine;
class VirtualCamera;

class ProductionSegment : public Component,
                          public IActivateable,
                          public IUpgradeable,
                          public ISelectable,
                          public ILookable {
public:
    using AutoUpgradeData = ::AutoUpgradeData;
    static constexpr float SelectionDelay = 0.45f; // unscaled seconds until IsSelected

    int id = 0;                             // within its line; part of the save keys (scene data)
    VirtualCamera* virtualCamera = nullptr; // the view while selected (scene data)
    ILevelTag* levelTag = nullptr;          // floating level and price label (scene data)
    AutoUpgradeData autoUpgradeData;        // scene data
    ILine* productionLine = nullptr;        // the nearest line among the ancestors, found on creation
    std::vector<IUpgradeable::Upgrade*> baseUpgrades; // the station's own list, handed over on creation
    int currentUpgradeIndex = 0;                      // k: the last completed upgrade

    // Raised after every completed upgrade of any station.
    static inline Event<IUpgradeable*> OnUpgrade;

    // One column of the run's timeline (app/Timeline), named within the station's line.
    struct TimelineColumn {
        std::string_view name;
        int64_t value = 0;
    };

    // "{prefix}_{line id}_{station id}{suffix}", e.g. SaveKeyFor("TM", 0, 1, "_Progress") =
    // "TM_0_1_Progress".
    static std::string SaveKeyFor(std::string_view prefix, int lineId, int stationId,
                                  std::string_view suffix = {});
    // Saves the index of the last of `upgradeCount` upgrades, as a finished station holds it (the
    // maxed preset writes it before the scene exists).
    static void SaveLastUpgrade(std::string_view prefix, int lineId, int stationId, size_t upgradeCount);

    // Overridable steps, in slot order. OnCreate (the creation step) finds the line; every station
    // calls it first, then hands over its list with Initialize.
    void OnCreate() override;
    void Activate() override { isActive = true; }
    void Deactivate() override { isActive = false; }
    void Select() override;
    void Deselect() override;
    virtual void OnSelected() {}
    // Writes the upgrade index and the next upgrade's progress under KeyPrefix(). Stations that keep
    // more (pins, pieces) call this first.
    void Save() override;
    // Reads the index and progress, applies the upgrade in force and refreshes the label.
    void Load() override;
    virtual void ApplyUpgrage(IUpgradeable::Upgrade& upgrade) = 0; // the name is spelled so

    // IUpgradeable.
    int Id() const override { return id; }
    IUpgradeable::Upgrade* CurrentUpgrade() const override;  // entry k + 1
    IUpgradeable::Upgrade* PreviousUpgrade() const override; // entry k
    bool IsFullyUpgraded() const override;
    void TryToUpgrade() override;

    bool IsActive() const override { return isActive; }
    bool IsSelected() const override { return isSelected; }

    // Price of the next step (0 once fully upgraded) and the extra income per sale, by the hand-made
    // values or the automatic formulas (UpgradeMode::UseAutoValues).
    uint64_t Price() const;
    uint64_t AdditionalIncome() const;
    // 1 for a new station, up by one with every paid step.
    int GetCurrentUpgradeLevel() const;
    // The sum of the targets of entries 1 to n-1; shown instead once fully upgraded.
    int GetLastUpgradeLevel() const;

    template <class T> void Initialize(std::vector<T>& upgrades) {
        baseUpgrades.clear();
        for (T& u : upgrades)
            baseUpgrades.push_back(&u);
    }
    void LevelUp();
    void StartLookingAtThis() override;
    void UpdateInfoPanel();
    void UpdateLabel();

    void OnDestroy() override;

    // What each station adds to the run's report and timeline, so that both go over a line's list.
    // Its name there: "tubes", "container", "sell".
    virtual std::string_view ReportName() const = 0;
    // Its own fields of its line's report entry (pieces made, products sold, ...).
    virtual void AddReportFields(nlohmann::json& /*line*/) const {}
    // Its upgrade index under ReportName(), then its own columns.
    virtual void AddTimelineColumns(std::vector<TimelineColumn>& out) const;
    // Every key it may write (its index, its next upgrade's progress, then its own): what a switch to
    // the next level removes, since station keys carry no level.
    virtual void AddSaveKeys(std::vector<std::string>& out) const;

    // What a player-like driver learns of the station (station/PlayHints.h). By default it never
    // asks for a visit, a visit lasts `most` actions, and a finger taps it.
    virtual PlayNeed Need() const { return PlayNeed::None; }
    virtual bool VisitDone(int actions, const VisitLengths& lengths) const { return actions >= lengths.most; }
    virtual void AddGestures(PlayGestures& out) const { out.tap = true; }

protected:
    // The station's part of its save keys: "TM", "CR", "SA".
    virtual std::string_view KeyPrefix() const = 0;
    // SaveKeyFor with this station's line and id.
    std::string SaveKey(std::string_view prefix, std::string_view suffix = {}) const;
    // Reads the index under SaveKey(prefix) and, unless fully upgraded, the progress of the next
    // upgrade under SaveKey(prefix, "_Progress"). A saved index outside the list, or a progress outside
    // 0..target-1 of the next upgrade, is clamped with a warning.
    void LoadUpgradeState(std::string_view prefix);
    // Writes the index and, unless fully upgraded, the progress of the next upgrade.
    void SaveUpgradeState(std::string_view prefix) const;
    int Stage() const; // the line's position in its level; 0 without one

    bool isActive = false;
    bool isSelected = false;
};
