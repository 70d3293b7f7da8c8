#include "tube/TubesMachine.h"

namespace {
constexpr const char* KeyPrefix = "TM";
}

void TubesMachine::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
}

// The pulled-out pins ("TM_{0}_{1}_Pins") are saved and loaded with the pins themselves.
void TubesMachine::Save() {
    SaveUpgradeState(KeyPrefix);
}

void TubesMachine::Load() {
    LoadUpgradeState(KeyPrefix);
    ProductionSegment::Load();
}

// The extruders and the automatic saw take the record's flags, delay and height once they exist;
// until then the record is only the station's upgrade state.
void TubesMachine::ApplyUpgrage(IUpgradeable::Upgrade&) {}

// Spawning needs the shredder and a ready automatic saw. A machine without a ready saw never fakes
// production, which is every machine until the saw is built.
void TubesMachine::StartAutoSpawn() {}

void TubesMachine::StopAutoSpawn() {
    if (autoSpawn) StopRoutine(autoSpawn);
}
