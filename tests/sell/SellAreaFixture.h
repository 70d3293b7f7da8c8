// A line whose sell area has registers, workers and customers fed by the line's real container, with
// gold, floating score texts and a real save store (the line tests' fixture).
//
// Layout (world units, the line at the origin): the container at (0, 0, 0) with its pick point at
// (1, 0, 0) and its stack above it, the
// registers at x = 4, 6, 8 with the worker spot at z = -1 and the customer spot at z = +1, workers
// spawning at (0, 0, -2), customers starting at (2, 0, 4) and leaving at (10, 0, 6).
#pragma once

#include "../core/LineFixture.h"

#include "container/Container.h"
#include "effects/VibrationController.h"
#include "input/InputController.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sell/CashRegister.h"
#include "sell/Costumer.h"
#include "sell/Worker.h"
#include "station/Backpack.h"
#include "station/BackpackItem.h"
#include "station/Sellable.h"
#include "ui/widgets/ScoreText.h"
#include "ui/widgets/ScoreTextSpawner.h"

#include <string>
#include <vector>

namespace selltest {

// Wires by hand the references between the sell area's parts, so a test can start from a working
// shop without a built scene. The pointers below are null until SetUp has run, so a derived SetUp
// must call this one before it touches them. The parts refer to one another: workers need the
// line, container and registers, customers the line and registers, and the sell area needs all
// three controllers.
class SellAreaTest : public linetest::LineTest {
protected:
    // One entry for each score text built. The position is a copy made when the text's object is
    // built, so it stays put if the text floats away afterwards.
    struct Shown {
        glm::vec3 position;
        Ref<ScoreText> text;
    };

    // Given to the line as its initial price, so a test can work out what a sale should pay from a
    // known number.
    static constexpr uint64_t Price = 1500;

    void SetUp() override {
        LineTest::SetUp();
        Input::Reset();
        // Lives until SetUp returns, so the objects below are created inside the build scope. It
        // has to stay a named local: a temporary would end the scope on its own line.
        Scene::BuildScope build(*scene);
        GameObject* services = scene->CreateObject("Texts");
        services->AddComponent<VibrationController>()->delay = 0;
        spawner = services->AddComponent<ScoreTextSpawner>();
        // The builder runs later, when a text is spawned, and writes to this fixture through the
        // captured pointer. The fixture therefore has to outlive any spawning.
        spawner->scoreTextWorldPrefab = {"ScoreText", [this](GameObject& root) {
                                             auto* st = root.AddComponent<ScoreText>();
                                             GameObject* label =
                                                 root.scene().CreateObject("Label", &root.transform());
                                             label->AddComponent<RectTransform>()->SetSizeDelta({4, 1});
                                             st->text = label->AddComponent<Text>();
                                             shown.push_back({root.transform().Position(), st});
                                         }};
        Level* level = MakeLevel();
        line = AddLine(level, 0, {{{0, 0}, 1}, {{10, 10}, 1}});
        line->initialPrice = Price;
        sellArea = line->sellArea();
        Transform& area = sellArea->transform();

        container = line->container();
        GameObject* stack = scene->CreateObject("Backpack", &container->transform());
        stack->transform().SetLocalPosition({0, 0.5f, 0});
        container->backpack = stack->AddComponent<Backpack>();
        container->backpack->holder = &stack->transform();
        container->PickPoint = &scene->CreateObject("PickPoint", &container->transform())->transform();
        container->PickPoint->SetLocalPosition({1, 0, 0});
        // The jelly and its BackpackItem share one object, so moving the item through a backpack
        // moves the jelly as well.
        container->sellablePrefabs = {{"Jelly", [](GameObject& root) {
                                           auto* jelly = root.AddComponent<Jelly>();
                                           jelly->BackpackItem = root.AddComponent<BackpackItem>();
                                       }}};
        pickPoint = container->PickPoint;

        registers = scene->CreateObject("CashRegisters", &area)->AddComponent<CashRegisters>();
        for (int i = 0; i < 3; ++i) {
            GameObject* r = scene->CreateObject("CashRegister", &registers->transform());
            // Set in world units, while the two spots below are local to the register. For i = 1
            // the register stands at (6, 0, 0), its worker spot at (6, 0, -1) and its customer
            // spot at (6, 0, 1).
            r->transform().SetPosition({4.f + 2.f * static_cast<float>(i), 0, 0});
            auto* reg = r->AddComponent<CashRegister>();
            reg->WorkerPosition = &scene->CreateObject("WorkerPosition", &r->transform())->transform();
            reg->WorkerPosition->SetLocalPosition({0, 0, -1});
            reg->CostumerPosition = &scene->CreateObject("CostumerPosition", &r->transform())->transform();
            reg->CostumerPosition->SetLocalPosition({0, 0, 1});
            // Added in order of x, so index 0 is the register at x = 4 and index 2 the one at x =
            // 8.
            registers->cashRegisters.push_back(reg);
        }

        workers = scene->CreateObject("Workers", &area)->AddComponent<WorkersController>();
        workers->ProductionLine = line;
        workers->workerPrefabs = {CharacterTemplate<Worker>("Worker")};
        workers->Container = container;
        workers->CashRegisters = registers;
        workers->spawnPoint = &scene->CreateObject("SpawnPoint", &area)->transform();
        workers->spawnPoint->SetPosition({0, 0, -2});
        // No scatter around the spawn point, so a worker's starting place is exact and a test can
        // compare against it.
        workers->spawnPointRadius = 0;

        costumers = scene->CreateObject("Costumers", &area)->AddComponent<CostumersController>();
        costumers->ProductionLine = line;
        costumers->costumerPrefabs = {CharacterTemplate<Costumer>("Costumer")};
        costumers->startPoint = &scene->CreateObject("StartPoint", &area)->transform();
        costumers->startPoint->SetPosition({2, 0, 4});
        costumers->FinishPoint = &scene->CreateObject("FinishPoint", &area)->transform();
        costumers->FinishPoint->SetPosition({10, 0, 6});
        costumers->CashRegisters = registers;

        // Done last, once the three controllers exist. Loading or upgrading the sell area reaches
        // registers, workers and customers through these references.
        sellArea->cashRegisters = registers;
        sellArea->workersController = workers;
        sellArea->costumersController = costumers;
    }

    // A figure with hands in front of its chest and an animator, at the default speed of 10.
    template <class C> static Template CharacterTemplate(const char* name) {
        // C must have handsPosition and animator members. Both are set inside the builder, so each
        // figure built gets its own hands and animator rather than sharing one pair.
        return {name, [](GameObject& root) {
                    auto* c = root.AddComponent<C>();
                    GameObject* hands = root.scene().CreateObject("Hands", &root.transform());
                    hands->transform().SetLocalPosition({0, 1, 0.5f});
                    c->handsPosition = &hands->transform();
                    c->animator = root.AddComponent<Animator>();
                }};
    }

    // Sellables baked and stacked in the container's backpack at once, as a load does.
    std::vector<Sellable*> Stock(int count) {
        std::vector<Sellable*> out;
        for (int i = 0; i < count; ++i) {
            // Created one unit above the container, then added with a time of 0, so no frames are
            // needed before the stack is complete. The returned list keeps the order of adding:
            // its last entry is the one added last.
            out.push_back(container->CreateSellable(container->transform().Position() + glm::vec3(0, 1, 0)));
            container->AddSellable(out.back(), 0);
        }
        return out;
    }

    // Frames until `done` holds; false when it does not within `limit` frames.
    template <class F> bool FramesUntil(F done, int limit = 600) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // check after the loop catches a condition that comes true on the very last frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    ProductionLine* line = nullptr;
    SellArea* sellArea = nullptr;
    Container* container = nullptr;
    // A copy of the container's pointer taken in SetUp. It still leads to the pick point after a
    // test sets the container's own PickPoint to null.
    Transform* pickPoint = nullptr;
    CashRegisters* registers = nullptr;
    WorkersController* workers = nullptr;
    CostumersController* costumers = nullptr;
    ScoreTextSpawner* spawner = nullptr;
    // Filled by the score text builder in the order the texts are built. Nothing here clears it,
    // so a test that counts sales in stages has to remember the earlier size.
    std::vector<Shown> shown;
};

} // namespace selltest
