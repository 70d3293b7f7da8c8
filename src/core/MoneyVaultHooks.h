// MoneyVaultHooks: how the level controller loads and saves the money vault, which lives in another
// folder. The vault wires both once it exists; empty hooks do nothing, so its "moneyVault" key is
// neither read nor written until then:
//
//   MoneyVaultHooks::Load = [] { if (MoneyVault::Instance) MoneyVault::Instance->Load(); };
//   MoneyVaultHooks::Save = [] { if (MoneyVault::Instance) MoneyVault::Instance->Save(); };
#pragma once

#include <functional>

struct MoneyVaultHooks {
    static inline std::function<void()> Load, Save;

    static void Reset() { Load = Save = nullptr; }
};
