#include "container/Container.h"

#include <algorithm>

namespace {
constexpr const char* KeyPrefix = "CR";
}

void Container::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
}

// The held pieces and sellables ("CR_{0}_{1}_PiecesCount", "_SellablesCount") are saved and restored
// with baking: restoring them spawns pieces and sellables, which needs their templates.
void Container::Save() {
    SaveUpgradeState(KeyPrefix);
}

void Container::Load() {
    LoadUpgradeState(KeyPrefix);
    ProductionSegment::Load();
}

// The backpack rows, the auto baker and the panel texts take the record's values once they exist.
void Container::ApplyUpgrage(IUpgradeable::Upgrade& upgrade) {
    if (auto* u = dynamic_cast<ContainerUpgrade*>(&upgrade)) maxPiecesCount = u->MaxPiecesCount;
}

float Container::Fill() const {
    if (maxPiecesCount <= 0) return 1;
    const int held = std::clamp(static_cast<int>(pieces.size()), 0, maxPiecesCount);
    return static_cast<float>(held) / static_cast<float>(maxPiecesCount);
}
