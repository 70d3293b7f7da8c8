// CashRegister: one counter of a sell area, with the spot where a customer stands and the spot where a
// worker stands, and the claims of the customer and worker heading for it or waiting at it.
// CashRegisters: the row of counters of one sell area and its queries for free and claimed counters.
//
//   CashRegister* r = registers->GetCashRegisterWithCostumerAndNoWorker();
//   if (!r) r = registers->GetReadyForWorkerCashRegister();
//   if (r) r->Worker = this;                      // claim it before walking there
//
// A claim whose character has been destroyed reads as free. Only open (shown) counters answer the
// queries; a closed counter keeps its claims. Cost: a walk over a handful of counters per query.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <vector>

class Costumer;
class Transform;
class Worker;

class CashRegister : public Component {
public:
    Transform* CostumerPosition = nullptr; // scene data
    Transform* WorkerPosition = nullptr;   // scene data
    Ref<::Costumer> Costumer;              // the customer that claimed it
    Ref<::Worker> Worker;                  // the worker that claimed it

    bool IsCostumerReady() const { return static_cast<bool>(Costumer); }
    bool IsWorkerReady() const { return static_cast<bool>(Worker); }
    bool IsActive() const;

    void Open();
    void Close();
};

class CashRegisters : public Component {
public:
    std::vector<CashRegister*> cashRegisters; // in order (scene data)

    const std::vector<CashRegister*>& AllCashRegisters() const { return cashRegisters; }

    CashRegister* GetReadyForCostumerCashRegister() const;
    CashRegister* GetReadyForWorkerCashRegister() const;
    CashRegister* GetCashRegisterWithCostumer() const;
    CashRegister* GetCashRegisterWithWorker() const;
    CashRegister* GetCashRegisterWithCostumerAndNoWorker() const;
    CashRegister* GetCashRegisterWithWorkerAndNoCostumer() const;

    // Opens the first `count` counters and closes the rest (count is clamped to the counters there are).
    void ShowRegisters(int count);
    void HideRegisters();
    int OpenCount() const;

private:
    CashRegister* First(const std::function<bool(const CashRegister&)>& condition) const;
};
