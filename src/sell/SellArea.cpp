/*
 * Turns a station's upgrades into open registers, workers and customers, and passes speed-ups on
 * to both character controllers. Selecting the area starts a routine that watches for taps each
 * frame and counts the speed-up down; deselecting ends it. The play hints and report figures are
 * read from the stock and the controllers. A controller that is not set is skipped, or reported as
 * zero.
 */
#include "sell/SellArea.h"

#include "effects/VibrationController.h"
#include "input/InputController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "sell/CashRegister.h"
#include "sell/Costumer.h"
#include "sell/Worker.h"
#include "station/ILine.h"
#include "station/IProductStock.h"
#include <nlohmann/json.hpp>

void SellArea::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
}

void SellArea::Activate() {
    isActive = true;
    if (costumersController) costumersController->Activate();
    if (workersController) workersController->Activate();
}

void SellArea::Deactivate() {
    isActive = false;
    if (costumersController) costumersController->Deactivate();
    if (workersController) workersController->Deactivate();
}

void SellArea::Select() {
    ProductionSegment::Select();
    StartSpeedUpDetection();
}

void SellArea::Deselect() {
    ProductionSegment::Deselect();
    StopSpeedUpDetection();
    // Needed after the stop: the routine that would have counted the speed-up down is gone, so the
    // characters would stay fast.
    DeactivateSpeedUp();
}

// Registers first, then the workers (whose speed also reaches the new ones), then the customers, who
// keep their templates' speed.
void SellArea::ApplyUpgrage(IUpgradeable::Upgrade& upgrade) {
    // The cast is unchecked, so callers must pass a SellAreaUpgrade.
    auto& u = static_cast<SellAreaUpgrade&>(upgrade);
    if (cashRegisters) cashRegisters->ShowRegisters(u.CashRegistersCount);
    if (workersController) {
        workersController->CreateCharacters(u.WorkersCount);
        workersController->SetCharactersSpeed(u.WorkersSpeed);
    }
    if (costumersController) costumersController->CreateCharacters(u.CostumersCount);
}

void SellArea::StartSpeedUpDetection() {
    // Ends an earlier routine first, so two countdowns never run against each other.
    StopSpeedUpDetection();
    speedUpRoutine = StartRoutine(SpeedUpDetection());
}

void SellArea::StopSpeedUpDetection() {
    if (speedUpRoutine) StopRoutine(speedUpRoutine);
}

bool SellArea::IsDetectingSpeedUp() const {
    return scene().Routines().IsRunning(speedUpRoutine);
}

void SellArea::ActivateSpeedUp() {
    if (costumersController) costumersController->ActivateSpeedUp();
    if (workersController) workersController->ActivateSpeedUp();
}

void SellArea::DeactivateSpeedUp() {
    if (costumersController) costumersController->DeactivateSpeedUp();
    if (workersController) workersController->DeactivateSpeedUp();
}

// Every tap on the scene (not on the interface) gives SpeedUpDuration seconds of speed-up from its
// frame; a new tap restarts the count.
Routine SellArea::SpeedUpDetection() {
    float remaining = 0;
    for (;;) {
        const InputController* input = InputController::Instance;
        if (input && input->GetPointerDownOnScene) {
            ActivateSpeedUp();
            remaining = SpeedUpDuration;
            if (IsSelected() && VibrationController::Instance)
                VibrationController::Instance->TriggerLightImpact();
        }
        // The tap's own frame is counted too. With frames of 0.125 s, 0.3 falls to 0.175, 0.05 and
        // then -0.075, so the speed-up ends on the third pass.
        remaining -= Time::DeltaTime();
        // Runs on every frame without a live countdown; characters already at normal speed return
        // at once.
        if (remaining <= 0) DeactivateSpeedUp();
        co_await NextFrame{};
    }
}

void SellArea::AddReportFields(nlohmann::json& line) const {
    const CostumersController* costumers = costumersController;
    const WorkersController* workers = workersController;
    line["products_sold"] = costumers ? costumers->productsSold : 0;
    line["gold_earned"] = costumers ? costumers->goldEarned : 0;
    line["workers"] = workers ? workers->workers.size() : 0;
    line["customers"] = costumers ? costumers->Costumers.size() : 0;
}

void SellArea::AddTimelineColumns(std::vector<TimelineColumn>& out) const {
    ProductionSegment::AddTimelineColumns(out);
    out.push_back({"sold", costumersController ? costumersController->productsSold : 0});
}

// ---- play hints ----

namespace {
constexpr int WaitingToSpeedUp = 2; // products waiting before the sell area is worth a visit
} // namespace

PlayNeed SellArea::Need() const {
    const IProductStock* stock = productionLine ? productionLine->Stock() : nullptr;
    // The fill test lets a stock too small to hold two products count as waiting once it is full.
    const bool waiting = stock && (stock->SellablesCount() >= WaitingToSpeedUp || stock->Fill() > 0.99f);
    return waiting ? PlayNeed::Waiting : PlayNeed::None;
}

bool SellArea::VisitDone(int actions, const VisitLengths& lengths) const {
    const IProductStock* stock = productionLine ? productionLine->Stock() : nullptr;
    const bool waiting = stock && stock->SellablesCount() > 0;
    // With least 3 and most 8, the visit ends at 3 actions if the stock is empty, otherwise as
    // soon as it empties or at 8. One product is enough to prolong it.
    return actions >= lengths.most || (actions >= lengths.least && !waiting);
}
