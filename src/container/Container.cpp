/*
 * Holds a station's pieces and its baked stock within limits that upgrades can change. Pieces come
 * in as live bodies through the trigger and OnPieceEntered, or as templates through
 * ReceiveCarriedPiece; on both paths a piece that finds no room becomes a coin in the vault.
 * StartBaking checks pieces and stock, then leaves the work to BakeRoutine, and TryGetSellable
 * hands stock on from the backpack. Saves hold counts rather than objects, so Load applies the
 * upgrade first and then builds new pieces and sellables up to its limits.
 */
#include "container/Container.h"

#include "container/AutoBaker.h"
#include "container/ContainerBake.h"
#include "economy/MoneyVault.h"
#include "effects/SoundController.h"
#include "effects/VibrationController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/save/SaveStore.h"
#include "station/Backpack.h"
#include "station/BackpackItem.h"
#include "station/ILine.h"
#include "station/Sellable.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

void ContainerTrigger::OnTriggerEnter(Collider& other) {
    JL_ASSERT(container, "ContainerTrigger: not wired to its container");
    if (container) container->OnPieceEntered(other);
}

// ---- station ----

void Container::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
    pile.Attach(transform());
    pile.defaultLayer = std::max(Layers::NameToLayer("Default"), 0);
    // A level plane one unit above the container, fixed at creation; StartBaking without arguments
    // looks for the camera's point on it.
    plane = Plane::FromNormalAndPoint({0, 1, 0}, transform().Position() + glm::vec3(0, 1, 0));
}

void Container::Activate() {
    isActive = true;
    if (autoBaker) autoBaker->Activate();
}

void Container::Deactivate() {
    isActive = false;
    if (autoBaker) autoBaker->Deactivate();
}

// Other kinds of upgrade are ignored. The backpack's height and the piece limit change before the
// events go out, so listeners get the new maximums even though the counts are the same.
void Container::ApplyUpgrage(IUpgradeable::Upgrade& upgrade) {
    auto* u = dynamic_cast<ContainerUpgrade*>(&upgrade);
    if (!u) return;
    if (backpack) backpack->SetHeightCount(u->BackpackRowsCount);
    if (autoBaker) {
        if (u->EnableAutoBaker)
            autoBaker->Show();
        else
            autoBaker->Hide();
        autoBaker->SetDelay(u->AutoBakerDelay);
    }
    maxPiecesCount = u->MaxPiecesCount;
    OnSellablesChanged.Raise(SellablesCount(), SellablesCapacity());
    OnPiecesChanged.Raise(PiecesCount(), maxPiecesCount);
}

int Container::SellablesCapacity() const {
    return backpack ? backpack->MaxItemsCount() : 0;
}

// Without a backpack the container is never full, although SellablesCapacity() is then 0.
bool Container::IsFull() const {
    return backpack && SellablesCount() >= backpack->MaxItemsCount();
}

// The same two tests as in StartBaking, so a caller that asks here first does not set off the
// refusal events.
bool Container::CanBake() const {
    return PiecesCount() >= piecesPerSellable && !IsFull();
}

// A limit of 0 or less reads as full. The clamp keeps the result within 0..1 when more pieces are
// held than the limit allows: 150 of 200 gives 0.75, 250 of 200 gives 1.
float Container::Fill() const {
    if (maxPiecesCount <= 0) return 1;
    const int held = std::clamp(PiecesCount(), 0, maxPiecesCount);
    return static_cast<float>(held) / static_cast<float>(maxPiecesCount);
}

void Container::Haptic() const {
    if (isSelected && VibrationController::Instance) VibrationController::Instance->TriggerLightImpact();
}

// ---- pieces ----

void Container::OnPieceEntered(Collider& other) {
    auto* body = other.gameObject()->GetComponent<Rigidbody>();
    if (!body || body->IsKinematic() || Holds(*body)) return; // a held piece moving inside the bin
    // The checks above have ruled out a missing or held body, so false here can only mean that the
    // container is full.
    if (AddPiece(body)) return;
    // Full: nothing is wasted, the vault gets a coin.
    if (MoneyVault::Instance) MoneyVault::Instance->AddOne();
    scene().Destroy(other.gameObject());
}

bool Container::Holds(const Rigidbody& piece) const {
    return std::any_of(pile.pieces.begin(), pile.pieces.end(),
                       [&](const Piece& p) { return p.body.Get() == &piece; });
}

// Returns false without an event for a null or already held piece, and with OnPiecesRefused when
// full. A refused body is left as it was; what becomes of it is up to the caller.
bool Container::AddPiece(Rigidbody* piece) {
    if (!piece || Holds(*piece)) return false;
    if (PiecesCount() >= maxPiecesCount) {
        OnPiecesRefused.Raise();
        return false;
    }
    GameObject* go = piece->gameObject();
    go->SetLayer(pile.defaultLayer);
    // Keeping the world pose stops the piece from jumping when it changes parent. Its entry then
    // goes last in the list, which AddPieceToPile relies on when it marks pieces.back() as
    // resting.
    go->transform().SetParent(&transform(), /*keepWorldPose=*/true);
    pile.pieces.push_back({piece, 0, false});
    OnPiecesChanged.Raise(PiecesCount(), maxPiecesCount);
    return true;
}

Rigidbody* Container::SpawnPieceAt(const Template& piece, glm::vec3 position) {
    GameObject* go = scene().Instantiate(piece, &transform());
    go->transform().SetPosition(position);
    auto* body = go->GetComponent<Rigidbody>();
    if (!body || !AddPiece(body)) return nullptr;
    return body;
}

// Drops the piece at a random point half a unit from a centre one unit up, so that pieces spawned
// in a row do not all start in the same spot.
Rigidbody* Container::SpawnPiece(const Template& piece) {
    return SpawnPieceAt(piece, transform().Position() + glm::vec3(0, 1, 0) + Random::OnUnitSphere() * 0.5f);
}

void Container::FixedUpdate() {
    pile.Settle();
}

// Takes one of three ways: without a grid a loose body, in a summarised pile an entry with no
// body, otherwise a body laid at rest in the next slot. The summarised way never reaches AddPiece,
// so it checks the limit and raises the event itself.
bool Container::AddPieceToPile(const Template& piece) {
    if (!pile.HasGrid()) return SpawnPiece(piece) != nullptr;
    if (pile.IsSummarised()) {
        if (PiecesCount() >= maxPiecesCount) return false;
        pile.AddEntry(piece);
        OnPiecesChanged.Raise(PiecesCount(), maxPiecesCount);
        return true;
    }
    // The count before adding is the new piece's slot; afterwards that slot is the count less one.
    // With 12 held, the piece goes to slot 12 and the count becomes 13.
    Rigidbody* body = SpawnPieceAt(piece, pile.Slot(PiecesCount(), 0));
    if (!body) return false;
    pile.LayAtRest(*body, PiecesCount() - 1);
    pile.pieces.back().resting = true;
    pile.pieces.back().kind = &piece;
    return true;
}

// Testing the limit first keeps AddPiece from raising OnPiecesRefused as well, so a full container
// reports each piece once. A piece that fails for another reason still earns the coin, but raises
// no event.
void Container::ReceiveCarriedPiece(const Template& piece) {
    if (PiecesCount() < maxPiecesCount && AddPieceToPile(piece)) return;
    if (PiecesCount() >= maxPiecesCount) OnPiecesRefused.Raise();
    if (MoneyVault::Instance) MoneyVault::Instance->AddOne();
}

// ---- baking ----

void Container::StartBaking() {
    const CameraController* rig = CameraController::Instance;
    const glm::vec3 p = rig && rig->camera ? rig->camera->GetPlanePoint(plane) : transform().Position();
    StartBaking(p, p, nullptr);
}

void Container::StartBaking(glm::vec3 mergePoint, glm::vec3 spawnPoint,
                            std::function<void(Sellable*)> onComplete) {
    // Pieces are tested before stock, so when both stand in the way only OnPiecesRefused is
    // raised. A refusal calls onComplete with null before this returns, so the callback must be
    // ready to run inside the call.
    if (PiecesCount() < piecesPerSellable) {
        OnPiecesRefused.Raise();
        if (onComplete) onComplete(nullptr);
        return;
    }
    if (IsFull()) {
        OnSellablesRefused.Raise();
        if (onComplete) onComplete(nullptr);
        return;
    }
    StartRoutine(BakeRoutine(*this, mergePoint, spawnPoint, std::move(onComplete)));
    OnBakeStarted.Raise();
    Haptic();
    if (isSelected) SoundController::Play(GameSound::Squelch, 1, 0.06f);
}

// Creates the sellable and counts it, but does not stack it: AddSellable puts it in the backpack.
// Returns null when there is no template or the template has no Sellable.
Sellable* Container::CreateSellable(glm::vec3 position) {
    if (sellablePrefabs.empty()) {
        Log::Warning("Container ", id, ": no sellable templates; nothing is baked");
        return nullptr;
    }
    const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(sellablePrefabs.size())));
    GameObject* go =
        scene().Instantiate(sellablePrefabs[pick], position, glm::quat(1, 0, 0, 0), &transform());
    auto* s = go->GetComponent<Sellable>();
    if (!s) {
        Log::Warning("Container ", id, ": sellable template \"", sellablePrefabs[pick].name,
                     "\" has no Sellable");
        scene().Destroy(go);
        return nullptr;
    }
    sellables.push_back(s);
    OnSellablesChanged.Raise(SellablesCount(), SellablesCapacity());
    OnBaked.Raise();
    Haptic();
    return s;
}

// Accepts null, so Load can pass on the result of CreateSellable unchecked.
void Container::AddSellable(Sellable* sellable, float time) {
    if (sellable && sellable->BackpackItem && backpack)
        backpack->AddItem(sellable->BackpackItem, time, glm::vec3(0));
}

glm::vec3 Container::StockPosition() const {
    return transform().Position();
}

Sellable* Container::TryGetSellable() {
    if (!backpack || backpack->CurrentItemsCount() <= 0) return nullptr;
    BackpackItem* item = backpack->GetLastItem();
    Sellable* s = item ? item->gameObject()->GetComponent<Sellable>() : nullptr;
    if (!s) return nullptr;
    // Also clears out references whose sellable no longer exists, so the count raised below leaves
    // them out.
    std::erase_if(sellables, [s](const Ref<Sellable>& r) { return r.Get() == s || !r; });
    // The counter follows the stack down as well as up.
    OnSellablesChanged.Raise(SellablesCount(), backpack->MaxItemsCount());
    return s;
}

// ---- saving ----

void Container::Save() {
    ProductionSegment::Save();
    SaveStore::Save(SaveKey(KeyPrefix(), PiecesCountKey), int32_t{PiecesCount()});
    SaveStore::Save(SaveKey(KeyPrefix(), SellablesCountKey), int32_t{SellablesCount()});
}

// Writes a station's save from the arguments alone, as if every upgrade were bought and the
// container full. Pieces take the last upgrade's limit, or maxPieces when there are no upgrades;
// sellables stay 0 unless there are both a backpack shape and an upgrade.
void Container::SaveFinished(int lineId, int stationId, const std::vector<ContainerUpgrade>& upgrades,
                             int maxPieces, std::optional<BackpackShape> shape) {
    SaveLastUpgrade(SavePrefix, lineId, stationId, upgrades.size());
    int32_t pieces = maxPieces, sellables = 0;
    if (!upgrades.empty()) pieces = upgrades.back().MaxPiecesCount;
    if (shape && !upgrades.empty())
        sellables = Backpack::Capacity(shape->width, upgrades.back().BackpackRowsCount, shape->depth);
    SaveStore::Save(SaveKeyFor(SavePrefix, lineId, stationId, PiecesCountKey), pieces);
    SaveStore::Save(SaveKeyFor(SavePrefix, lineId, stationId, SellablesCountKey), sellables);
}

// Loaded pieces are laid out on the pile grid rather than dropped into one spot, where hundreds of
// overlapping bodies would burst out of the container, and rest at once: a full save then loads
// without half a second of hundreds of bodies settling, each of those steps several times a frame's
// budget.
void Container::Load() {
    ProductionSegment::Load(); // the upgrade in force sets the limits before anything is added

    const std::string piecesKey = SaveKey(KeyPrefix(), PiecesCountKey);
    int n = SaveStore::Load(piecesKey, int32_t{0});
    // A saved count can lie outside the limit now in force: with a limit of 200, 250 loads as 200
    // and -3 as 0, each with a warning.
    if (n < 0 || n > maxPiecesCount) {
        const int kept = std::clamp(n, 0, maxPiecesCount);
        Log::Warning(piecesKey, ": saved ", n, " pieces is outside 0..", maxPiecesCount, "; loading ", kept);
        n = kept;
    }
    for (int i = 0; i < n; ++i) {
        // The save does not record which kinds of piece were held, so each one is picked again at
        // random.
        const Template* piece = productionLine ? productionLine->RandomPieceTemplate() : nullptr;
        if (!piece) {
            Log::Warning("Container ", id, ": no piece template; ", n - i, " saved pieces are not restored");
            break;
        }
        AddPieceToPile(*piece);
    }
    OnPiecesChanged.Raise(PiecesCount(), maxPiecesCount);

    const std::string sellablesKey = SaveKey(KeyPrefix(), SellablesCountKey);
    // Without a backpack the capacity is 0, so any saved sellables are dropped with the warning
    // below.
    const int capacity = backpack ? backpack->MaxItemsCount() : 0;
    int m = SaveStore::Load(sellablesKey, int32_t{0});
    if (m < 0 || m > capacity) {
        const int kept = std::clamp(m, 0, capacity);
        Log::Warning(sellablesKey, ": saved ", m, " sellables is outside 0..", capacity, "; loading ", kept);
        m = kept;
    }
    for (int i = 0; i < m; ++i)
        AddSellable(CreateSellable(transform().Position() + glm::vec3(0, 1, 0)), 0);
    OnSellablesChanged.Raise(SellablesCount(), capacity);
}

void Container::AddReportFields(nlohmann::json& line) const {
    line["container_pieces"] = PiecesCount();
    line["container_sellables"] = SellablesCount();
}
