// UpgradeMode: the one global switch between the hand-made values of each upgrade record and the
// automatic formulas of AutoUpgradeData. The level controller's UseAutoValues (scene data) sets it.
#pragma once

struct UpgradeMode {
    static inline bool UseAutoValues = false;
};
