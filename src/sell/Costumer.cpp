#include "sell/Costumer.h"

#include "economy/CurrencyController.h"
#include "effects/SoundController.h"
#include "effects/VibrationController.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "sell/CashRegister.h"
#include "sell/SellArea.h"
#include "station/ILine.h"
#include "station/Sellable.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

// Costumer, every frame ("arrived": squared distance < closestDistance; "walk": MoveTo the target):
//
//   WaitInLine     claim a register (one with a worker and no    found → GoToRegister, none →
//                  customer first, else one with no customer);  GoToWaitPoint; "Walk" either way
//   GoToWaitPoint  walk to the wait point until within           within reach → WaitInLine, "Idle"
//                  closestDistance + 2
//   GoToRegister   walk to the register's customer spot          arrived → Ready, "Idle"
//   Ready          face the register's worker spot               a sale (BuySellable) → GoAway
//   GoAway         walk to the finish point                      arrived → destroyed and replaced
//
// A customer at its wait point flips between WaitInLine and GoToWaitPoint every frame until a
// register frees up, so it claims one within two frames of that.
void Costumer::Update() {
    switch (CurrentState) {
    case State::WaitInLine: {
        const ::CashRegisters* registers = controller->CashRegisters;
        JL_ASSERT(registers, "Costumer: its controller has no cash registers to queue at");
        CashRegister* r = registers ? registers->GetCashRegisterWithWorkerAndNoCostumer() : nullptr;
        if (!r && registers) r = registers->GetReadyForCostumerCashRegister();
        if (r) {
            currentCashRegister = r;
            r->Costumer = this;
            CurrentState = State::GoToRegister;
        } else {
            CurrentState = State::GoToWaitPoint;
        }
        PlayAnimation("Walk");
        break;
    }
    case State::GoToWaitPoint: {
        const glm::vec3 d = waitPoint - transform().Position();
        if (glm::dot(d, d) > closestDistance + 2) {
            MoveTo(d);
        } else {
            CurrentState = State::WaitInLine;
            PlayAnimation("Idle");
        }
        break;
    }
    case State::GoToRegister:
        if (WalkTo(currentCashRegister->CostumerPosition->Position())) {
            CurrentState = State::Ready;
            PlayAnimation("Idle");
        }
        break;
    case State::Ready:
        LookAt(currentCashRegister->WorkerPosition->Position() - transform().Position());
        break;
    case State::GoAway: {
        const glm::vec3 target = controller->FinishPoint ? controller->FinishPoint->Position() : waitPoint;
        if (WalkTo(target)) Destroy();
        break;
    }
    }
}

void Costumer::Initialize(CostumersController* costumersController) {
    controller = costumersController;
    waitPoint = GetLeftMostWaitPoint();
}

glm::vec3 Costumer::GetLeftMostWaitPoint() const {
    const glm::vec3 own = transform().Position();
    bool found = false;
    float left = own.x;
    const auto consider = [&](float x) {
        if (!found || x < left) left = x;
        found = true;
    };
    if (controller->CashRegisters)
        for (const CashRegister* r : controller->CashRegisters->AllCashRegisters())
            if (r) consider(r->transform().Position().x);
    for (const Costumer* c : controller->Costumers)
        if (c != this) consider(c->transform().Position().x);
    return {left, own.y, own.z};
}

void Costumer::BuySellable(Sellable* sellable) {
    currentSellable = sellable;
    // Same place relative to these hands as it had relative to the worker's.
    if (sellable && handsPosition) sellable->transform().SetParent(handsPosition, false);
    currentCashRegister->Costumer = nullptr;

    ILine* line = controller->ProductionLine;
    JL_ASSERT(line, "Costumer: its controller has no line to price the sale");
    JL_ASSERT(CurrencyController::Instance, "Costumer: a sale with no CurrencyController would pay no gold");
    const uint64_t price = line ? line->FinalPrice() : 0;
    if (CurrencyController::Instance) CurrencyController::Instance->Gold.Add(price);
    controller->productsSold++;
    controller->goldEarned += price;
    if (line) OnPaid.Raise(transform().Position(), line->FinalPriceString());

    CurrentState = State::GoAway;
    PlayAnimation("Carry");
    if (controller->IsSellAreaSelected() && VibrationController::Instance)
        VibrationController::Instance->TriggerMediumImpact();
    // Heard wherever the sale can be seen: the line on screen, not only its selected sell area.
    if (line && line->IsVisible()) SoundController::Play(GameSound::Coin, 1, 0.04f);
}

void Costumer::Destroy() {
    const glm::vec3 position = transform().Position();
    controller->RemoveCostumer(this);
    CharactersController::PuffSmoke(position);
    scene().Destroy(gameObject()); // the product in its hands goes with it
}

// ---- CostumersController ----

void CostumersController::OnCreate() {
    sellArea = gameObject()->GetComponentInParent<SellArea>();
}

bool CostumersController::IsSellAreaSelected() const {
    return sellArea && sellArea->IsSelected();
}

Costumer* CostumersController::GetWaitingCostumer() const {
    for (auto it = Costumers.rbegin(); it != Costumers.rend(); ++it)
        if ((*it)->CurrentState == Costumer::State::WaitInLine) return *it;
    return nullptr;
}

Costumer* CostumersController::GetReadyCostumer() const {
    for (Costumer* c : Costumers)
        if (c->CurrentState == Costumer::State::Ready) return c;
    return nullptr;
}

glm::vec3 CostumersController::SpawnPosition() const {
    const Costumer* waiting = GetWaitingCostumer();
    return waiting      ? waiting->transform().Position() + glm::vec3(1, 0, 0)
           : startPoint ? startPoint->Position()
                        : transform().Position();
}

void CostumersController::RemoveCostumer(Costumer* costumer) {
    std::erase(Costumers, costumer);
    CreateCharacter();
}
