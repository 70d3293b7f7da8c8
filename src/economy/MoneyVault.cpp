#include "economy/MoneyVault.h"

#include "economy/CurrencyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <limits>

void MoneyVault::OnCreate() {
    Instance = this;
}

void MoneyVault::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MoneyVault::AddOne() {
    if (CurrentAmount < std::numeric_limits<int>::max()) CurrentAmount += 1;
    OnFillChanged.Raise(Fill());
    if (CurrentAmount < maxAmount) return;
    CurrentAmount = 0;
    if (CurrencyController* cc = CurrencyController::Instance) cc->Gold.Add(reward);
    OnPaid.Raise();
    OnFillChanged.Raise(Fill());
}

float MoneyVault::Fill() const {
    // A vault of no size is always full rather than a division by zero.
    return maxAmount > 0 ? static_cast<float>(CurrentAmount) / static_cast<float>(maxAmount) : 1.f;
}

// A saved amount at or over maxAmount loads as is: the next coin pays and empties the vault.
void MoneyVault::Load() {
    const int32_t saved = SaveStore::Load("moneyVault", int32_t{0});
    CurrentAmount = std::max(saved, int32_t{0});
    if (saved < 0)
        Log::Warning("MoneyVault: the saved vault holds ", saved, " coins; starting from 0");
    else if (saved > maxAmount)
        Log::Warning("MoneyVault: the saved vault holds ", saved, " coins, more than its ", maxAmount,
                     "; the next coin pays");
    OnFillChanged.Raise(Fill());
}

void MoneyVault::Save() {
    SaveStore::Save("moneyVault", int32_t{CurrentAmount});
}

// ---- income counter ----

void IncomeCounter::OnEnable() {
    goldAdded.Disconnect();
    if (CurrencyController* cc = CurrencyController::Instance)
        goldAdded = cc->Gold.OnAdded.Subscribe([this](uint64_t amount) { OnGoldAdded(amount); });
}

void IncomeCounter::OnDisable() {
    goldAdded.Disconnect();
}

void IncomeCounter::OnGoldAdded(uint64_t amount) {
    receivedAmount += amount;
    count += 1;
    if (!incomeTextField) return;
    // An addition on the very first frame would divide by zero: count it over one frame instead.
    const float t = std::max(static_cast<float>(Time::TimeSinceStart()), 1.f / 60.f);
    char text[96];
    std::snprintf(text, sizeof text, "%.1f\n%.1f",
                  static_cast<double>(static_cast<float>(receivedAmount) / t),
                  static_cast<double>(static_cast<float>(count) / t));
    incomeTextField->SetText(text);
}
