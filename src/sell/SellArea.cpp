#include "sell/SellArea.h"

void SellArea::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
}

// Registers, workers and customers take the record's counts and speed once they exist.
void SellArea::ApplyUpgrage(IUpgradeable::Upgrade&) {}
