// SellArea: the third station of a line, where workers carry products to registers and customers
// pay. Its upgrades set the open registers, the workers and customers and the workers' speed. It saves
// its upgrade state under "SA_{line}_{station}".
//
// This file holds the station's upgrade and save model. Registers, workers, customers and the tap
// speed-up join it with the sell area's own work (see the notes in the .cpp).
#pragma once

#include "line/ProductionSegment.h"

#include <vector>

class SellArea : public ProductionSegment {
public:
    // An absolute station state.
    class SellAreaUpgrade : public IUpgradeable::Upgrade {
    public:
        int WorkersCount = 0;
        int CostumersCount = 0;
        int CashRegistersCount = 0; // open registers, counted from the first
        float WorkersSpeed = 0;
    };

    std::vector<SellAreaUpgrade> upgrades; // handed over as baseUpgrades on creation (scene data)

    void OnCreate() override;
    void ApplyUpgrage(IUpgradeable::Upgrade& upgrade) override;

protected:
    std::string_view KeyPrefix() const override { return "SA"; }
};
