#include "sell/Worker.h"

#include "effects/VibrationController.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "sell/CashRegister.h"
#include "sell/Costumer.h"
#include "sell/SellArea.h"
#include "station/BackpackItem.h"
#include "station/IProductStock.h"
#include "station/Sellable.h"

#include <glm/geometric.hpp>

// Worker, every frame ("arrived": squared distance < closestDistance; "walk": MoveTo the target):
//
//   GoToTable        walk to the container's pick point        arrived → WaitToPick, "Idle"
//   WaitToPick       take the top product, fly it to the hands  taken → Picking; face the container
//   Picking          face the container                         flight ends → FindRegister, "CarryIdle"
//   FindRegister     claim a register (one with a customer and   found → GoToRegister, "Carry"
//                    no worker first, else one with no worker)
//   GoToRegister     walk to the register's worker spot          arrived → WaitForCostumer, "CarryIdle"
//   WaitForCostumer  a Ready customer there buys the product     sale → GoToTable, "Walk"; face the register
void Worker::Update() {
    IProductStock* container = controller->Container;
    JL_ASSERT(container, "Worker: its controller has no container to take products from");
    if (!container) return;
    switch (CurrentState) {
    case State::GoToTable: {
        const Transform* pickPoint = container->PickUpPoint();
        JL_ASSERT(pickPoint, "Worker: its container has no pick point; it would wait there forever");
        if (!pickPoint) return;
        if (WalkTo(pickPoint->Position())) {
            CurrentState = State::WaitToPick;
            PlayAnimation("Idle");
        }
        break;
    }
    case State::WaitToPick: {
        Sellable* product = container->TryGetSellable();
        if (product && product->BackpackItem) {
            CurrentState = State::Picking;
            flyingProduct = product;
            Ref<Worker> self(this);
            Ref<Sellable> flying(product);
            // The dropped product has no parent, so its local space is the world.
            product->BackpackItem->MoveLocal(handsPosition ? handsPosition->Position()
                                                           : transform().Position(),
                                             PickUpTime, glm::vec3(0), true, [self, flying](BackpackItem*) {
                                                 Worker* w = self.Get();
                                                 if (w && flying) w->OnPickedUp(flying.Get());
                                             });
        }
        LookAt(container->StockPosition() - transform().Position());
        break;
    }
    case State::Picking:
        LookAt(container->StockPosition() - transform().Position());
        break;
    case State::FindRegister: {
        const ::CashRegisters* registers = controller->CashRegisters;
        JL_ASSERT(registers, "Worker: its controller has no cash registers to carry products to");
        CashRegister* r = registers ? registers->GetCashRegisterWithCostumerAndNoWorker() : nullptr;
        if (!r && registers) r = registers->GetReadyForWorkerCashRegister();
        if (!r) return;
        currentCashRegister = r;
        CurrentState = State::GoToRegister;
        r->Worker = this;
        PlayAnimation("Carry");
        break;
    }
    case State::GoToRegister:
        if (WalkTo(currentCashRegister->WorkerPosition->Position())) {
            CurrentState = State::WaitForCostumer;
            PlayAnimation("CarryIdle");
        }
        break;
    case State::WaitForCostumer: {
        Costumer* costumer = currentCashRegister->Costumer.Get();
        if (costumer && costumer->CurrentState == Costumer::State::Ready) {
            costumer->BuySellable(currentSellable.Get());
            currentCashRegister->Worker = nullptr;
            CurrentState = State::GoToTable;
            PlayAnimation("Walk");
        }
        LookAt(currentCashRegister->transform().Position() - transform().Position());
        break;
    }
    }
}

// Runs when the pick-up flight ends, or earlier when the flight is replaced or stopped.
void Worker::OnPickedUp(Sellable* product) {
    flyingProduct = nullptr;
    currentSellable = product;
    if (handsPosition) product->transform().SetParent(handsPosition, true);
    CurrentState = State::FindRegister;
    PlayAnimation("CarryIdle");
    if (controller->IsSellAreaSelected() && VibrationController::Instance)
        VibrationController::Instance->TriggerLightImpact();
}

// A product still in flight to this worker would be left lying in the world: it goes with the worker,
// as the one in its hands does.
void Worker::OnDestroy() {
    if (Sellable* p = flyingProduct.Get()) scene().Destroy(p->gameObject());
}

// ---- WorkersController ----

void WorkersController::OnCreate() {
    sellArea = gameObject()->GetComponentInParent<SellArea>();
}

bool WorkersController::IsSellAreaSelected() const {
    return sellArea && sellArea->IsSelected();
}

glm::vec3 WorkersController::SpawnPosition() const {
    const glm::vec3 u = Random::InsideUnitSphere();
    const glm::vec3 centre = spawnPoint ? spawnPoint->Position() : transform().Position();
    return centre + glm::vec3(u.x * spawnPointRadius, 0, u.z * spawnPointRadius);
}
