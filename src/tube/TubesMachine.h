// TubesMachine: the first station of a line. It owns up to five tube extruders, the shredder, the
// automatic saw and the pins of its scene; its upgrades show extruders and the saw. It saves its
// upgrade state under "TM_{line}_{station}" and the pulled-out pins under "TM_{line}_{station}_Pins",
// and fakes production (pieces straight out of the shredder) while its line is off screen.
//
//   machine->tubeExtruders = {...};  machine->shredder = ...;  machine->autoSaw = ...;  // scene data
//   machine->PerformWorldCut(from, to);   // the automatic saw: cuts every tube, effects only if selected
//
// While selected, each cut plays the hit effect and a medium haptic, each spawned piece a light one.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "station/ProductionSegment.h"

#include <vector>

#include <glm/vec3.hpp>

class AutoSaw;
class Pin;
class Shredder;
class TubeExtruder;

class TubesMachine : public ProductionSegment {
public:
    // Fake production: pieces per `autoSaw` delay, the saw's pace when nobody sees the line.
    static constexpr float AutoSpawnsPerDelay = 5;
    // An absolute machine state.
    class TubesMachineUpgrade : public IUpgradeable::Upgrade {
    public:
        bool EnableTube2 = false; // show extruder 1
        bool EnableTube3 = false; // show extruder 2
        bool EnableTube4 = false; // show extruder 3
        bool EnableTube5 = false; // show extruder 4
        bool EnableSaw = false;   // show the automatic saw
        float SawDelay = 0;       // the saw's pause at each end of its path, seconds
        float SawHeight = 0;      // the saw's local height
    };

    std::vector<TubeExtruder*> tubeExtruders; // entry 0 always shown (scene data)
    Shredder* shredder = nullptr;
    AutoSaw* autoSaw = nullptr;
    std::vector<TubesMachineUpgrade> upgrades; // handed over as baseUpgrades on creation (scene data)
    std::vector<Pin*> pins;                    // a pin's index is its save id
    RoutineHandle autoSpawn;                   // the running fake-production routine, if any

    void OnCreate() override;
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;
    void Deselect() override;
    void OnSelected() override;
    void Save() override;
    void Load() override;
    void ApplyUpgrage(IUpgradeable::Upgrade& upgrade) override;

    const Template* RandomPiecePrefab() const; // of a random shown extruder's tube; null if none

    // The container's fill (0..1); the line sets it every frame, and the fill bar listens.
    void SetFill(float normalizedValue);
    float Fill() const { return fill; }
    Event<float> OnFillChanged;

    // Fake production: pieces straight out of the shredder while the line is off screen.
    void StartAutoSpawn();
    void StopAutoSpawn();

    void ShowCutLines();
    void HideCutLines();
    void PerformWorldCut(glm::vec3 start, glm::vec3 end);

    std::vector<int32_t> GetPinsSaveData() const;
    void LoadPins(const std::vector<int32_t>& ids);

    // For the run report.
    int TubesTorn() const;
    int PiecesSpawned() const;
    int PinsPulled() const;

    static constexpr std::string_view SavePrefix = "TM";
    std::string_view ReportName() const override { return "tubes"; }
    void AddReportFields(nlohmann::json& line) const override;
    void AddSaveKeys(std::vector<std::string>& out) const override {
        ProductionSegment::AddSaveKeys(out);
        out.push_back(SaveKey(SavePrefix, "_Pins"));
    }
    // Cutting while the container runs low; pins first, then a swipe under a shown extruder.
    PlayNeed Need() const override;
    bool VisitDone(int actions, const VisitLengths& lengths) const override;
    void AddGestures(PlayGestures& out) const override;

protected:
    std::string_view KeyPrefix() const override { return SavePrefix; }

private:
    Routine AutoSpawn(float period);
    float fill = 0;
    ScopedConnection spawned_, cut_;
};
