#include "core/ProductionLine.h"

#include "container/Container.h"
#include "container/Conveyor.h"
#include "core/Level.h"
#include "economy/CurrencyController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraMath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/rope/scene/Rope.h"
#include "sell/SellArea.h"
#include "station/ProductionSegment.h"
#include "tube/Shredder.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"
#include "util/Utilities.h"

void ProductionLine::OnCreate() {
    Building::OnCreate();
    level = gameObject()->GetComponentInParent<Level>();
}

void ProductionLine::OnDestroy() {
    upgradeCheck.Disconnect();
}

std::array<ProductionSegment*, 3> ProductionLine::Stations() const {
    return {tubesMachine, container, sellArea};
}

int ProductionLine::Index() const {
    return level ? level->GetProductionLineIndex(this).value_or(-1) : -1;
}

// ---- buying, loading, saving, activation ----

void ProductionLine::OnBought() {
    if (level) level->BuyLine(this);
    Open();
    Load();
    Activate();
}

void ProductionLine::Load() {
    // Off screen until the next frustum test: a saved pile comes back as entries, and only a line in
    // view lays it out with bodies (a full container holds hundreds; start-up made them all).
    SetOnScreen(false);
    bool allFull = true;
    for (ProductionSegment* s : Stations()) {
        if (!s) {
            allFull = false;
            continue;
        }
        s->Load();
        allFull = allFull && s->IsFullyUpgraded();
    }
    // Loading restores the state; only the check below reports a completed level.
    if (allFull) isFullyUpgraded = true;
}

void ProductionLine::Save() {
    for (ProductionSegment* s : Stations())
        if (s) s->Save();
}

void ProductionLine::Activate() {
    isActive = true;
    if (tubesMachine) tubesMachine->Activate();
    if (conveyor) conveyor->Activate();
    if (container) container->Activate();
    if (sellArea) sellArea->Activate();
}

void ProductionLine::Deactivate() {
    isActive = false;
    if (tubesMachine) tubesMachine->Deactivate();
    if (conveyor) conveyor->Deactivate();
    if (container) container->Deactivate();
    if (sellArea) sellArea->Deactivate();
}

// ---- selection ----

void ProductionLine::Select() {
    isSelected = true;
    StartLookingAtThis();
}

void ProductionLine::StartLookingAtThis() {
    if (CameraController::Instance) CameraController::Instance->SelectVirtualCamera(virtualCamera);
}

void ProductionLine::SetStationLayers(std::string_view tubes, std::string_view containerLayer,
                                      std::string_view sell) {
    const std::array<std::string_view, 3> names{tubes, containerLayer, sell};
    const std::array<ProductionSegment*, 3> stations = Stations();
    for (size_t i = 0; i < stations.size(); ++i) {
        if (!stations[i]) continue;
        const int layer = Layers::NameToLayer(names[i]);
        if (layer < 0) {
            Log::Warning("ProductionLine ", id, ": no layer named \"", names[i], "\"");
            continue;
        }
        stations[i]->gameObject()->SetLayer(layer); // the station's own object, not its children
    }
}

void ProductionLine::AllowOnlyTubesMachines() {
    SetStationLayers("Selectable", "Default", "Default");
}
void ProductionLine::AllowOnlyContainers() {
    SetStationLayers("Default", "Selectable", "Default");
}
void ProductionLine::AllowOnlySellAreas() {
    SetStationLayers("Default", "Default", "Selectable");
}
void ProductionLine::AllowAll() {
    SetStationLayers("Selectable", "Selectable", "Selectable");
}
void ProductionLine::DisallowAll() {
    SetStationLayers("Default", "Default", "Default");
}

// ---- price ----

uint64_t ProductionLine::FinalPrice() const {
    uint64_t total = initialPrice; // unsigned sums wrap modulo 2^64
    for (ProductionSegment* s : Stations())
        if (s) total += s->AdditionalIncome();
    return total;
}

std::string ProductionLine::FinalPriceString() const {
    return Utilities::GetTranslatedValueWithAbreviation(FinalPrice());
}

const Template* ProductionLine::RandomPieceTemplate() const {
    return tubesMachine ? tubesMachine->RandomPiecePrefab() : nullptr;
}

bool ProductionLine::IsAnyUpgradeAvailable(const ISelectable* exclude) const {
    const uint64_t gold = CurrencyController::Instance ? CurrencyController::Instance->Gold.Amount : 0;
    for (ProductionSegment* s : Stations()) {
        if (!s || static_cast<const ISelectable*>(s) == exclude) continue;
        if (!s->IsFullyUpgraded() && s->Price() <= gold) return true;
    }
    return false;
}

// ---- per frame: fill bar and visibility ----

void ProductionLine::LateUpdate() {
    if (tubesMachine && container) tubesMachine->SetFill(container->Fill());
    DetectVisibility();
    if (!onScreen && container)
        transit.Deliver(Time::TimeSinceStart(),
                        [this](const Template& p) { container->ReceiveCarriedPiece(p); });
}

// The rig's camera when there is a rig, else the main camera.
static const Camera* ViewingCamera() {
    const CameraController* rig = CameraController::Instance;
    if (rig && rig->camera && rig->camera->Camera()) return rig->camera->Camera();
    return Camera::Main();
}

void ProductionLine::DetectVisibility() {
    const Camera* cam = ViewingCamera();
    if (!cam || !visibilityCollider) {
        SetOnScreen(true);
        return;
    }
    const bool inView =
        CameraMath::TestPlanesAABB(CameraMath::FrustumPlanes(cam->View()), visibilityCollider->GetBounds());
    SetOnScreen(inView);
    if (inView && !isVisible)
        ShowProductionLine();
    else if (!inView && isVisible)
        HideProductionLine();
}

// Only an on-screen line watches upgrades: one completed off screen is noted by the next Load.
void ProductionLine::ShowProductionLine() {
    isVisible = true;
    StopFakeProduction();
    upgradeCheck.Disconnect();
    upgradeCheck = ProductionSegment::OnUpgrade.Subscribe([this](IUpgradeable* u) { OnUpgrade(u); });
}

void ProductionLine::HideProductionLine() {
    isVisible = false;
    StartFakeProduction();
    upgradeCheck.Disconnect();
}

void ProductionLine::SetOnScreen(bool on) {
    if (on == onScreen) return;
    onScreen = on;
    Shredder* shredder = tubesMachine ? tubesMachine->shredder : nullptr;
    if (!shredder || !conveyor || !container) return;
    container->SetSummarised(!on);
    // Nobody looks closely at the tubes of a line out of view: they take one rope substep a step.
    for (TubeExtruder* extruder : tubesMachine->tubeExtruders)
        if (extruder && extruder->currentTube && extruder->currentTube->rope)
            extruder->currentTube->rope->SetCoarse(!on);
    if (!on) {
        transit.Configure(conveyor->transitSeconds, conveyor->maxPiecesInTransit, conveyor->transitRate);
        shredder->carry = [this](const Template& piece) { return CarryOffScreen(piece); };
        return;
    }
    shredder->carry = nullptr;
    // What was on its way lies on the belt as far along as it had come, spread across its width.
    transit.Unload(Time::TimeSinceStart(), [&](const Template& piece, float along) {
        shredder->Release(piece, conveyor->PointAlong(along, Random::Range(-0.6f, 0.6f)));
    });
}

// A stopped belt carries nothing: the piece then falls onto it as a body, as on screen.
bool ProductionLine::CarryOffScreen(const Template& piece) {
    if (!conveyor->IsActive()) return false;
    transit.Carry(piece, Time::TimeSinceStart());
    return true;
}

void ProductionLine::StartFakeProduction() {
    if (!IsBought || !isActive || !tubesMachine) return;
    tubesMachine->StartAutoSpawn();
}

void ProductionLine::StopFakeProduction() {
    if (!IsBought || !tubesMachine) return;
    tubesMachine->StopAutoSpawn();
}

void ProductionLine::OnUpgrade(IUpgradeable* upgradeable) {
    if (isFullyUpgraded || !upgradeable) return;
    bool ours = false, allFull = true;
    for (ProductionSegment* s : Stations()) {
        if (!s) {
            allFull = false;
            continue;
        }
        ours = ours || static_cast<IUpgradeable*>(s) == upgradeable;
        allFull = allFull && s->IsFullyUpgraded();
    }
    if (!ours || !allFull) return;
    isFullyUpgraded = true;
    OnFullyUpgraded.Raise(this);
}
