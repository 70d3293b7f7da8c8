/*
 * Shows or hides the counters of a sell area and finds one by its claims. Each query passes its
 * condition to First, which walks the counters in list order, so earlier counters are preferred.
 * The queries only read: until the caller writes its claim into the counter, the next caller can
 * be given the same one.
 */
#include "sell/CashRegister.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "sell/Costumer.h"
#include "sell/Worker.h"

bool CashRegister::IsActive() const {
    return gameObject()->ActiveSelf();
}

void CashRegister::Open() {
    gameObject()->SetActive(true);
}

void CashRegister::Close() {
    gameObject()->SetActive(false);
}

// Skips null entries and closed counters before the condition is tried. Returns null when none
// fits, so callers must check.
CashRegister* CashRegisters::First(const std::function<bool(const CashRegister&)>& condition) const {
    for (CashRegister* r : cashRegisters)
        if (r && r->IsActive() && condition(*r)) return r;
    return nullptr;
}

CashRegister* CashRegisters::GetReadyForCostumerCashRegister() const {
    return First([](const CashRegister& r) { return !r.IsCostumerReady(); });
}

CashRegister* CashRegisters::GetReadyForWorkerCashRegister() const {
    return First([](const CashRegister& r) { return !r.IsWorkerReady(); });
}

CashRegister* CashRegisters::GetCashRegisterWithCostumer() const {
    return First([](const CashRegister& r) { return r.IsCostumerReady(); });
}

CashRegister* CashRegisters::GetCashRegisterWithWorker() const {
    return First([](const CashRegister& r) { return r.IsWorkerReady(); });
}

CashRegister* CashRegisters::GetCashRegisterWithCostumerAndNoWorker() const {
    return First([](const CashRegister& r) { return r.IsCostumerReady() && !r.IsWorkerReady(); });
}

CashRegister* CashRegisters::GetCashRegisterWithWorkerAndNoCostumer() const {
    return First([](const CashRegister& r) { return r.IsWorkerReady() && !r.IsCostumerReady(); });
}

// With three counters, a count of 2 opens the first two and closes the third; 5 logs a warning and
// opens all three; 0 or less closes them all.
void CashRegisters::ShowRegisters(int count) {
    const int n = static_cast<int>(cashRegisters.size());
    if (count > n) Log::Warning("ShowRegisters(", count, ") with only ", n, " registers");
    for (int i = 0; i < n; ++i)
        if (CashRegister* r = cashRegisters[static_cast<size_t>(i)]) i < count ? r->Open() : r->Close();
}

void CashRegisters::HideRegisters() {
    for (CashRegister* r : cashRegisters)
        if (r) r->Close();
}

int CashRegisters::OpenCount() const {
    int n = 0;
    for (const CashRegister* r : cashRegisters)
        n += r && r->IsActive() ? 1 : 0;
    return n;
}
