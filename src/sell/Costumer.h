// Costumer: walks to a free cash register (or waits in line), buys the product a worker hands over,
// pays the line's final price in gold and walks off to vanish at the finish point, where a new
// customer replaces it. Five states, run every frame (the table is in Costumer.cpp).
// CostumersController: keeps a sell area's customers alive and counts what they bought.
//
//   controller->CreateCharacters(3);     // a row along +x from startPoint, one unit apart
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "sell/Character.h"
#include "sell/CharactersController.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

class CashRegister;
class CashRegisters;
class CostumersController;
class ILine;
class Sellable;
class SellArea;

class Costumer : public Character {
public:
    enum class State { WaitInLine = 0, GoToWaitPoint = 1, GoToRegister = 2, Ready = 3, GoAway = 4 };

    CostumersController* controller = nullptr;
    CashRegister* currentCashRegister = nullptr;
    Ref<Sellable> currentSellable; // held until the customer is gone
    glm::vec3 waitPoint{0};        // fixed at creation
    State CurrentState = State::WaitInLine;

    // A sale, where the customer paid and the price as the HUD writes it (the score texts show it).
    static inline Event<glm::vec3, const std::string&> OnPaid;

    // Stores the controller and fixes the wait point.
    void Initialize(CostumersController* costumersController);
    // Level with the leftmost register or other customer, on this customer's own line.
    glm::vec3 GetLeftMostWaitPoint() const;
    // Called by the worker at the register: pays, shows "+price" and leaves.
    void BuySellable(Sellable* sellable);
    void Destroy();

    void Update() override;
};

class CostumersController : public CharactersOf<Costumer> {
public:
    ILine* ProductionLine = nullptr;          // sets the price (scene data)
    std::vector<Template> costumerPrefabs;    // scene data
    Transform* startPoint = nullptr;          // scene data
    Transform* FinishPoint = nullptr;         // scene data
    ::CashRegisters* CashRegisters = nullptr; // scene data
    std::vector<Costumer*> Costumers;         // oldest first

    // What this sell area has sold since start (for the run report).
    int64_t productsSold = 0;
    uint64_t goldEarned = 0;

    Costumer* GetWaitingCostumer() const; // the newest still in WaitInLine
    Costumer* GetReadyCostumer() const;   // the oldest in Ready
    // Removes it from the list and creates its replacement.
    void RemoveCostumer(Costumer* costumer);

    void OnCreate() override;
    bool IsSellAreaSelected() const;

protected:
    std::vector<Costumer*>& Characters() override { return Costumers; }
    const std::vector<Template>& Prefabs() const override { return costumerPrefabs; }
    // Behind the newest customer still waiting in line, else at startPoint.
    glm::vec3 SpawnPosition() const override;
    void Adopt(Costumer& costumer) override { costumer.Initialize(this); }

private:
    SellArea* sellArea = nullptr; // the nearest among the ancestors, found on creation
};
