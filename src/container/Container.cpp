#include "container/Container.h"

#include <algorithm>

void Container::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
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
