// Worker: carries finished products from the line's container to a cash register and hands each one
// to the customer waiting there. Six states, run every frame (the table is in Worker.cpp).
// WorkersController: spawns and removes a sell area's workers and sets their speed and speed-up.
//
//   controller->CreateCharacters(2);        // spawns near spawnPoint, or removes the oldest
//   controller->SetCharactersSpeed(3.f);
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "sell/Character.h"
#include "sell/CharactersController.h"

#include <vector>

class BackpackItem;
class CashRegister;
class CashRegisters;
class ILine;
class IProductStock;
class Sellable;
class SellArea;
class WorkersController;

class Worker : public Character {
public:
    enum class State {
        GoToTable = 0,
        WaitToPick = 1,
        Picking = 2,
        FindRegister = 3,
        GoToRegister = 4,
        WaitForCostumer = 5
    };

    WorkersController* controller = nullptr;
    Ref<Sellable> currentSellable; // in the hands from the end of the pick-up flight
    CashRegister* currentCashRegister = nullptr;
    State CurrentState = State::GoToTable;

    void Initialize(WorkersController* workersController) { controller = workersController; }

    void Update() override;
    void OnDestroy() override;

    static constexpr float PickUpTime = 0.3f;

private:
    void OnPickedUp(Sellable* product);
    Ref<Sellable> flyingProduct; // on its way into the hands
};

class WorkersController : public CharactersOf<Worker> {
public:
    ILine* ProductionLine = nullptr;          // scene data
    std::vector<Template> workerPrefabs;      // scene data
    IProductStock* Container = nullptr;       // where products come from (scene data)
    ::CashRegisters* CashRegisters = nullptr; // scene data
    Transform* spawnPoint = nullptr;          // scene data
    float spawnPointRadius = 1;
    std::vector<Worker*> workers; // oldest first

    void OnCreate() override;
    bool IsSellAreaSelected() const;

protected:
    std::vector<Worker*>& Characters() override { return workers; }
    const std::vector<Template>& Prefabs() const override { return workerPrefabs; }
    glm::vec3 SpawnPosition() const override; // within spawnPointRadius of spawnPoint, on the ground
    void Adopt(Worker& worker) override { worker.Initialize(this); }

private:
    SellArea* sellArea = nullptr; // the nearest among the ancestors, found on creation
};
