// Container: the second station of a line. Pieces from the conveyor are held in it and baked into
// sellables; its upgrades set the backpack rows, the auto baker and the most pieces it holds. It saves
// its upgrade state under "CR_{line}_{station}".
//
// This file holds the station's upgrade, save and fill model. Pieces arriving, baking, the backpack,
// the auto baker and the panel join it with the container's own work (see the notes in the .cpp).
#pragma once

#include "line/ProductionSegment.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

#include <vector>

class Container : public ProductionSegment {
public:
    // An absolute station state.
    class ContainerUpgrade : public IUpgradeable::Upgrade {
    public:
        int BackpackRowsCount = 0; // height of the backpack grid
        bool EnableAutoBaker = false;
        float AutoBakerDelay = 0; // seconds
        int MaxPiecesCount = 500;
    };

    int piecesPerSellable = 10;
    int maxPiecesCount = 500;               // most pieces held at once
    float bakingSpeed = 0.3f;               // seconds of the merge animation
    std::vector<ContainerUpgrade> upgrades; // handed over as baseUpgrades on creation (scene data)
    // The held pieces, oldest first; a destroyed piece reads as an empty entry that still counts.
    std::vector<Ref<GameObject>> pieces;

    void OnCreate() override;
    void ApplyUpgrage(IUpgradeable::Upgrade& upgrade) override;

    // Held pieces over the most it holds, 0..1.
    float Fill() const;

    // A press while the container is selected: bakes the next sellable. Baking (pieces into a jelly,
    // the jelly into the backpack) joins with the container's own work; until then a press does
    // nothing here.
    void StartBaking() {}

protected:
    std::string_view KeyPrefix() const override { return "CR"; }
};
