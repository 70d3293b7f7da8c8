#include "sell/SellArea.h"

namespace {
constexpr const char* KeyPrefix = "SA";
}

void SellArea::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
}

void SellArea::Save() {
    SaveUpgradeState(KeyPrefix);
}

void SellArea::Load() {
    LoadUpgradeState(KeyPrefix);
    ProductionSegment::Load();
}

// Registers, workers and customers take the record's counts and speed once they exist.
void SellArea::ApplyUpgrage(IUpgradeable::Upgrade&) {}
