// MoneyVault: where pieces a full container cannot take end up. Every rejected piece adds one coin;
// the coin that fills the vault pays `reward` gold, bursts flying coins from the gauge to the gold
// counter and empties the vault. Its fill is saved under "moneyVault" by the level controller.
//
//   MoneyVault::Instance->AddOne();   // the container, for each piece it rejects
//
// IncomeCounter: gold earned per second and gold additions per second since the game started.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <cstdint>

class MoneyVaultView;
class Text;

class MoneyVault : public Component {
public:
    static inline MoneyVault* Instance = nullptr;

    MoneyVaultView* moneyVaultView = nullptr; // the gauge in the HUD (scene data)
    int maxAmount = 200;                      // coins that fill the vault (scene data may override)
    uint64_t reward = 200;                    // gold paid when full (scene data may override)
    int CurrentAmount = 0;

    void AddOne();
    void UpdateView();
    void Load();
    void Save();

    void OnCreate() override;
    void OnDestroy() override;
};

class IncomeCounter : public Component {
public:
    ::Text* incomeTextField = nullptr;
    uint64_t receivedAmount = 0; // gold added since the game started; never saved
    int count = 0;               // gold additions since the game started

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGoldAdded(uint64_t amount);
    Connection goldAdded;
};
