#include "tube/TubesMachine.h"

void TubesMachine::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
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
