// MoneyVault: where pieces a full container cannot take end up. Every rejected piece adds one coin;
// the coin that fills the vault pays `reward` gold and empties the vault. Its fill is saved under
// "moneyVault" by the level controller. Its gauge (MoneyVaultView) listens to it.
//
//   MoneyVault::Instance->AddOne();   // the container, for each piece it rejects
//   vault->OnFillChanged.Subscribe([](float fill) { ... });
//
// IncomeCounter: gold earned per second and gold additions per second since the game started.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <cstdint>

class Text;

class MoneyVault : public Component {
public:
    static inline MoneyVault* Instance = nullptr;

    int maxAmount = 200;   // coins that fill the vault (scene data may override)
    uint64_t reward = 200; // gold paid when full (scene data may override)
    int CurrentAmount = 0;

    Event<float> OnFillChanged; // the new fill, 0..1 (1 for a vault of no size)
    Event<> OnPaid;             // after the reward's gold is added, before the vault shows empty

    void AddOne();
    float Fill() const;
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
