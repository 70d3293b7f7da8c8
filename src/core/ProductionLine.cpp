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
#include "station/ILevelTag.h"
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

void ProductionLine::AddStation(ProductionSegment* station) {
    if (station) stations.push_back(station);
}

TubesMachine* ProductionLine::tubesMachine() const {
    return Station<TubesMachine>();
}
Container* ProductionLine::container() const {
    return Station<Container>();
}
SellArea* ProductionLine::sellArea() const {
    return Station<SellArea>();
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
    bool allFull = !stations.empty();
    for (ProductionSegment* s : stations) {
        s->Load();
        allFull = allFull && s->IsFullyUpgraded();
    }
    // Loading restores the state; only the check below reports a completed level.
    if (allFull) isFullyUpgraded = true;
}

void ProductionLine::Save() {
    for (ProductionSegment* s : stations)
        s->Save();
}

void ProductionLine::Activate() {
    isActive = true;
    SetPartsActive(true);
}

void ProductionLine::Deactivate() {
    isActive = false;
    SetPartsActive(false);
}

// The belt right after the first station, the one that feeds it: switching on makes bodies and
// starts routines, and their order is the run's.
void ProductionLine::SetPartsActive(bool on) {
    const auto set = [on](IActivateable& part) { on ? part.Activate() : part.Deactivate(); };
    for (size_t i = 0; i < stations.size(); ++i) {
        set(*stations[i]);
        if (i == 0 && conveyor) set(*conveyor);
    }
    if (stations.empty() && conveyor) set(*conveyor);
}

// ---- selection ----

void ProductionLine::Select() {
    isSelected = true;
    StartLookingAtThis();
}

void ProductionLine::StartLookingAtThis() {
    if (CameraController::Instance) CameraController::Instance->SelectVirtualCamera(virtualCamera);
}

void ProductionLine::SetStationLayers(const ProductionSegment* selectable, bool all) {
    onlyAllowed = all ? nullptr : selectable;
    for (ProductionSegment* s : stations) {
        const std::string_view name = all || s == selectable ? "Selectable" : "Default";
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Warning("ProductionLine ", id, ": no layer named \"", name, "\"");
            continue;
        }
        s->gameObject()->SetLayer(layer); // the station's own object, not its children
    }
}

void ProductionLine::AllowOnly(const ProductionSegment* station) {
    SetStationLayers(station, false);
}
void ProductionLine::AllowAll() {
    SetStationLayers(nullptr, true);
}
void ProductionLine::DisallowAll() {
    SetStationLayers(nullptr, false);
}

// ---- price ----

uint64_t ProductionLine::FinalPrice() const {
    uint64_t total = initialPrice; // unsigned sums wrap modulo 2^64
    for (ProductionSegment* s : stations)
        total += s->AdditionalIncome();
    return total;
}

std::string ProductionLine::FinalPriceString() const {
    return Utilities::GetTranslatedValueWithAbreviation(FinalPrice());
}

const Template* ProductionLine::RandomPieceTemplate() const {
    const TubesMachine* tubes = tubesMachine();
    return tubes ? tubes->RandomPiecePrefab() : nullptr;
}

const IProductStock* ProductionLine::Stock() const {
    return container();
}

void ProductionLine::ShowStationTags(bool shown) {
    for (ProductionSegment* s : stations)
        if (s->levelTag) shown ? s->levelTag->Show() : s->levelTag->Hide();
}

ProductionSegment* ProductionLine::NeediestStation() const {
    ProductionSegment* best = nullptr;
    for (ProductionSegment* s : stations)
        if (s->Need() > PlayNeed::None && (!best || s->Need() > best->Need())) best = s;
    return best;
}

bool ProductionLine::IsAnyUpgradeAvailable(const ISelectable* exclude) const {
    const uint64_t gold = CurrencyController::Instance ? CurrencyController::Instance->Gold.Amount : 0;
    for (ProductionSegment* s : stations) {
        if (static_cast<const ISelectable*>(s) == exclude) continue;
        if (!s->IsFullyUpgraded() && s->Price() <= gold) return true;
    }
    return false;
}

// ---- per frame: fill bar and visibility ----

void ProductionLine::LateUpdate() {
    TubesMachine* tubes = tubesMachine();
    Container* bin = container();
    if (tubes && bin) tubes->SetFill(bin->Fill());
    DetectVisibility();
    if (!onScreen && bin)
        transit.Deliver(Time::TimeSinceStart(), [bin](const Template& p) { bin->ReceiveCarriedPiece(p); });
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
    TubesMachine* tubes = tubesMachine();
    Container* bin = container();
    Shredder* shredder = tubes ? tubes->shredder : nullptr;
    if (!shredder || !conveyor || !bin) return;
    bin->SetSummarised(!on);
    // Nobody looks closely at the tubes of a line out of view: they take one rope substep a step.
    for (TubeExtruder* extruder : tubes->tubeExtruders)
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
    TubesMachine* tubes = tubesMachine();
    if (!IsBought || !isActive || !tubes) return;
    tubes->StartAutoSpawn();
}

void ProductionLine::StopFakeProduction() {
    TubesMachine* tubes = tubesMachine();
    if (!IsBought || !tubes) return;
    tubes->StopAutoSpawn();
}

void ProductionLine::OnUpgrade(IUpgradeable* upgradeable) {
    if (isFullyUpgraded || !upgradeable) return;
    bool ours = false, allFull = !stations.empty();
    for (ProductionSegment* s : stations) {
        ours = ours || static_cast<IUpgradeable*>(s) == upgradeable;
        allFull = allFull && s->IsFullyUpgraded();
    }
    if (!ours || !allFull) return;
    isFullyUpgraded = true;
    OnFullyUpgraded.Raise(this);
}
