// TubesMachine: the first station of a line. Its upgrades add tube extruders and the automatic saw;
// it saves its upgrade state under "TM_{line}_{station}" and fakes production while its line is off
// screen.
//
// This file holds the station's upgrade, save and selection model. Extruders, shredder, saw, pins,
// cut lines and the fill bar join it with the tube machine's own work (see the notes in the .cpp).
#pragma once

#include "line/ProductionSegment.h"
#include "platform/core/Routine.h"

#include <vector>

class TubesMachine : public ProductionSegment {
public:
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

    std::vector<TubesMachineUpgrade> upgrades; // handed over as baseUpgrades on creation (scene data)
    RoutineHandle autoSpawn;                   // the running fake-production routine, if any

    void OnCreate() override;
    void ApplyUpgrage(IUpgradeable::Upgrade& upgrade) override;

    // The container's fill (0..1), shown by the fill bar; the line sets it every frame.
    void SetFill(float normalizedValue) { fill = normalizedValue; }
    float Fill() const { return fill; }

    // Fake production: pieces straight out of the shredder while the line is off screen.
    void StartAutoSpawn();
    void StopAutoSpawn();

protected:
    std::string_view KeyPrefix() const override { return "TM"; }

private:
    float fill = 0;
};
