#include "container/Container.h"

#include "container/AutoBaker.h"
#include "economy/MoneyVault.h"
#include "effects/SoundController.h"
#include "effects/VibrationController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "station/Backpack.h"
#include "station/BackpackItem.h"
#include "station/ILine.h"
#include "station/Sellable.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Resting pieces whose centre lies over a taken one (within about a piece's width) fall again; those
// beside it still stand on their other neighbours. Twice that woke the columns around every hole too,
// and each woken piece in a dense pile touches a dozen others: most of the maxed level's physics.
constexpr float WakeRadius = 0.1f;
constexpr float LoadSpacing = 0.14f; // loaded pieces are laid out on this grid, a little apart
constexpr glm::vec4 Red{1, 0, 0, 1};
constexpr glm::vec4 White{1, 1, 1, 1};

std::string Counter(int count, int max) {
    return std::to_string(count) + " / " + std::to_string(max);
}

void Popup(Text* text) {
    if (!text) return;
    Tweens::Kill(text);
    Tweens::Sequence()
        .SetId(text)
        .Append(UiTweens::Color(text, Red, 0.15f))
        .Append(UiTweens::Color(text, White, 0.15f));
}

// Gliding and baked pieces are only drawn: nothing collides with them any more.
void LeavePhysics(GameObject* piece) {
    if (auto* body = piece->GetComponent<Rigidbody>()) body->SetEnabled(false);
    for (Collider* c : piece->GetComponents<Collider>())
        c->SetEnabled(false);
}

} // namespace

// ---- panel ----

void Container::ContainerInfoPanel::SetPiecesCount(int count, int max) {
    if (piecesText) piecesText->SetText(Counter(count, max));
}

void Container::ContainerInfoPanel::SetSellablesCount(int count, int max) {
    if (sellablesText) sellablesText->SetText(Counter(count, max));
}

void Container::ContainerInfoPanel::PopupPiecesText() {
    Popup(piecesText);
}

void Container::ContainerInfoPanel::PopupSellablesText() {
    Popup(sellablesText);
}

void ContainerTrigger::OnTriggerEnter(Collider& other) {
    if (container) container->OnPieceEntered(other);
}

// ---- station ----

void Container::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
    defaultLayer = std::max(Layers::NameToLayer("Default"), 0);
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
    containerInfoPanel.SetSellablesCount(SellablesCount(), backpack ? backpack->MaxItemsCount() : 0);
    containerInfoPanel.SetPiecesCount(PiecesCount(), maxPiecesCount);
}

bool Container::IsFull() const {
    return backpack && SellablesCount() >= backpack->MaxItemsCount();
}

bool Container::CanBake() const {
    return PiecesCount() >= piecesPerSellable && !IsFull();
}

float Container::Fill() const {
    if (maxPiecesCount <= 0) return 1;
    const int held = std::clamp(PiecesCount(), 0, maxPiecesCount);
    return static_cast<float>(held) / static_cast<float>(maxPiecesCount);
}

int Container::RestingPiecesCount() const {
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                          [](const Piece& p) { return p.resting && (p.body || p.kind); }));
}

void Container::Haptic() const {
    if (isSelected && VibrationController::Instance) VibrationController::Instance->TriggerLightImpact();
}

// ---- pieces ----

void Container::OnPieceEntered(Collider& other) {
    auto* body = other.gameObject()->GetComponent<Rigidbody>();
    if (!body || body->IsKinematic() || Holds(*body)) return; // a held piece moving inside the bin
    if (AddPiece(body)) return;
    // Full: nothing is wasted, the vault gets a coin.
    if (MoneyVault::Instance) MoneyVault::Instance->AddOne();
    scene().Destroy(other.gameObject());
}

bool Container::Holds(const Rigidbody& piece) const {
    return std::any_of(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.body.Get() == &piece; });
}

bool Container::AddPiece(Rigidbody* piece) {
    if (!piece || Holds(*piece)) return false;
    if (PiecesCount() >= maxPiecesCount) {
        containerInfoPanel.PopupPiecesText();
        return false;
    }
    GameObject* go = piece->gameObject();
    go->SetLayer(defaultLayer);
    go->transform().SetParent(&transform(), /*keepWorldPose=*/true);
    pieces.push_back({piece, 0, false});
    containerInfoPanel.SetPiecesCount(PiecesCount(), maxPiecesCount);
    return true;
}

Rigidbody* Container::SpawnPieceAt(const Template& piece, glm::vec3 position) {
    GameObject* go = scene().Instantiate(piece, &transform());
    go->transform().SetPosition(position);
    auto* body = go->GetComponent<Rigidbody>();
    if (!body || !AddPiece(body)) return nullptr;
    return body;
}

Rigidbody* Container::SpawnPiece(const Template& piece) {
    return SpawnPieceAt(piece, transform().Position() + glm::vec3(0, 1, 0) + Random::OnUnitSphere() * 0.5f);
}

// Resting is checked per physics step. A resting piece's body is switched off, which leaves its
// collider behind as a static one: new pieces still land on it, and it costs nothing per step.
void Container::FixedUpdate() {
    const float limit = RestSpeed * RestSpeed, spin = RestSpin * RestSpin;
    for (Piece& p : pieces) {
        if (p.resting) continue;
        Rigidbody* body = p.body.Get();
        if (!body || !body->Enabled()) continue;
        const bool still =
            body->IsSleeping() || (glm::dot(body->Velocity(), body->Velocity()) < limit &&
                                   glm::dot(body->AngularVelocity(), body->AngularVelocity()) < spin);
        p.stillSteps = still ? p.stillSteps + 1 : 0;
        if (p.stillSteps < RestSteps) continue;
        body->SetEnabled(false);
        p.resting = true;
    }
}

// Lets resting pieces over the taken ones fall into the room they leave; the rest of the pile stays.
void Container::WakePiecesAbove(const std::vector<glm::vec3>& holes) {
    if (holes.empty()) return;
    for (Piece& p : pieces) {
        if (!p.resting) continue;
        Rigidbody* body = p.body.Get();
        if (!body) continue;
        const glm::vec3 at = body->transform().Position();
        for (const glm::vec3& h : holes) {
            const float dx = at.x - h.x, dz = at.z - h.z;
            if (at.y > h.y && dx * dx + dz * dz < WakeRadius * WakeRadius) {
                body->SetEnabled(true);
                body->WakeUp();
                p.resting = false;
                p.stillSteps = 0;
                break;
            }
        }
    }
}

// The pile grid: slot i stands on the floor or on the layer below (layers as tall as the tallest
// piece so far), row by row over the pile box.
glm::vec3 Container::PileSlot(int index, float height) const {
    const glm::vec3 size = pileBox.Size();
    const int columns = std::max(1, static_cast<int>(size.x / LoadSpacing));
    const int rows = std::max(1, static_cast<int>(size.z / LoadSpacing));
    const int layer = index / (columns * rows), inLayer = index % (columns * rows);
    const glm::vec3 local =
        pileBox.Min() + glm::vec3((static_cast<float>(inLayer % columns) + 0.5f) * LoadSpacing,
                                  static_cast<float>(layer) * pileLayerHeight + height * 0.5f,
                                  (static_cast<float>(inLayer / columns) + 0.5f) * LoadSpacing);
    return transform().TransformPoint(local);
}

bool Container::AddPieceToPile(const Template& piece) {
    const glm::vec3 size = pileBox.Size();
    if (size.x <= 0 || size.z <= 0) return SpawnPiece(piece) != nullptr;
    if (summarised_) {
        if (PiecesCount() >= maxPiecesCount) return false;
        pieces.push_back({{}, 0, true, &piece});
        pileUntidy = true;
        containerInfoPanel.SetPiecesCount(PiecesCount(), maxPiecesCount);
        return true;
    }
    Rigidbody* body = SpawnPieceAt(piece, PileSlot(PiecesCount(), 0));
    if (!body) return false;
    LayAtRest(*body, PiecesCount() - 1);
    pieces.back().resting = true;
    pieces.back().kind = &piece;
    return true;
}

void Container::LayAtRest(Rigidbody& body, int index) {
    const Collider* shape = body.gameObject()->GetComponent<Collider>();
    const float height = shape ? shape->GetBounds().Size().y : 0;
    pileLayerHeight = std::max(pileLayerHeight, height);
    body.transform().SetPosition(PileSlot(index, height));
    body.transform().SetRotation(glm::quat(1, 0, 0, 0));
    body.SetEnabled(false);
}

void Container::ReceiveCarriedPiece(const Template& piece) {
    if (PiecesCount() < maxPiecesCount && AddPieceToPile(piece)) return;
    if (PiecesCount() >= maxPiecesCount) containerInfoPanel.PopupPiecesText();
    if (MoneyVault::Instance) MoneyVault::Instance->AddOne();
}

void Container::SetSummarised(bool summarised) {
    if (summarised_ == summarised) return;
    summarised_ = summarised;
    if (!summarised_) {
        if (pileUntidy) TidyPile();
        return;
    }
    // Hundreds of resting colliders nobody sees: the pieces laid on the grid keep only their entry.
    for (Piece& p : pieces)
        if (Rigidbody* body = p.body.Get(); body && p.resting && p.kind) {
            scene().Destroy(body->gameObject());
            p.body = {};
            pileUntidy = true;
        }
}

// The resting pieces back onto the grid in their order: the holes bakes left and the carried pieces
// laid over a settled pile close up at once, with no bodies falling.
void Container::TidyPile() {
    pileUntidy = false;
    if (pileBox.Size().x <= 0 || pileBox.Size().z <= 0) return;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (!p.resting) continue;
        if (!p.body && p.kind) {
            GameObject* go = scene().Instantiate(*p.kind, &transform());
            go->SetLayer(defaultLayer);
            p.body = go->GetComponent<Rigidbody>();
        }
        if (Rigidbody* body = p.body.Get()) LayAtRest(*body, static_cast<int>(i));
    }
}

void Container::FreezeAllPieces() {
    for (Piece& p : pieces)
        if (Rigidbody* body = p.body.Get()) {
            body->SetIsKinematic(true);
            p.resting = true;
        }
}

void Container::UnfreezeAllPieces() {
    for (Piece& p : pieces)
        if (Rigidbody* body = p.body.Get()) {
            body->SetIsKinematic(false);
            body->WakeUp();
            p.resting = false;
            p.stillSteps = 0;
        }
}

// ---- baking ----

void Container::StartBaking() {
    const CameraController* rig = CameraController::Instance;
    const glm::vec3 p = rig && rig->camera ? rig->camera->GetPlanePoint(plane) : transform().Position();
    StartBaking(p, p, nullptr);
}

void Container::StartBaking(glm::vec3 mergePoint, glm::vec3 spawnPoint,
                            std::function<void(Sellable*)> onComplete) {
    if (PiecesCount() < piecesPerSellable) {
        containerInfoPanel.PopupPiecesText();
        if (onComplete) onComplete(nullptr);
        return;
    }
    if (IsFull()) {
        containerInfoPanel.PopupSellablesText();
        if (onComplete) onComplete(nullptr);
        return;
    }
    StartRoutine(Baking(mergePoint, spawnPoint, std::move(onComplete)));
    OnBakeStarted.Raise();
    Haptic();
    if (isSelected) SoundController::Play(GameSound::Squelch, 1, 0.06f);
}

Routine Container::Baking(glm::vec3 mergePoint, glm::vec3 spawnPoint,
                          std::function<void(Sellable*)> onComplete) {
    // The oldest pieces, taken now so that concurrent bakes never share one.
    std::vector<Gliding> taken;
    const int count = std::min(piecesPerSellable, PiecesCount());
    std::vector<glm::vec3> holes;
    for (int index = count - 1; index >= 0; --index) {
        Piece& p = pieces[static_cast<size_t>(index)];
        if (Rigidbody* body = p.body.Get()) {
            GameObject* go = body->gameObject();
            taken.push_back({go, go->transform().Position()});
            holes.push_back(go->transform().Position());
            LeavePhysics(go);
        }
    }
    pieces.erase(pieces.begin(), pieces.begin() + count);
    if (summarised_)
        pileUntidy = true; // nobody sees the holes: no bodies fall into them
    else
        WakePiecesAbove(holes);
    containerInfoPanel.SetPiecesCount(PiecesCount(), maxPiecesCount);

    Ref<Sellable> sellable = CreateSellable(spawnPoint);
    if (Sellable* s = sellable.Get()) s->Hide();

    float elapsed = 0;
    while (elapsed <= bakingSpeed) {
        elapsed += Time::DeltaTime();
        const float k = bakingSpeed > 0 ? std::clamp(elapsed / bakingSpeed, 0.f, 1.f) : 1.f;
        for (const Gliding& g : taken)
            if (GameObject* go = g.piece.Get())
                go->transform().SetPosition(g.start + (mergePoint - g.start) * k);
        co_await NextFrame{};
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        if (GameObject* go = it->piece.Get()) scene().Destroy(go);

    Sellable* s = sellable.Get();
    if (s) {
        s->Show();
        AddSellable(s, 0.5f);
    }
    if (onComplete) onComplete(s);
}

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
    containerInfoPanel.SetSellablesCount(SellablesCount(), backpack ? backpack->MaxItemsCount() : 0);
    OnBaked.Raise();
    Haptic();
    return s;
}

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
    std::erase_if(sellables, [s](const Ref<Sellable>& r) { return r.Get() == s || !r; });
    // The counter follows the stack down as well as up.
    containerInfoPanel.SetSellablesCount(SellablesCount(), backpack->MaxItemsCount());
    return s;
}

// ---- saving ----

void Container::Save() {
    ProductionSegment::Save();
    SaveStore::Save(SaveKey(KeyPrefix(), "_PiecesCount"), int32_t{PiecesCount()});
    SaveStore::Save(SaveKey(KeyPrefix(), "_SellablesCount"), int32_t{SellablesCount()});
}

// Loaded pieces are laid out on the pile grid rather than dropped into one spot, where hundreds of
// overlapping bodies would burst out of the container, and rest at once: a full save then loads
// without half a second of hundreds of bodies settling, each of those steps several times a frame's
// budget.
void Container::Load() {
    ProductionSegment::Load(); // the upgrade in force sets the limits before anything is added

    const std::string piecesKey = SaveKey(KeyPrefix(), "_PiecesCount");
    int n = SaveStore::Load(piecesKey, int32_t{0});
    if (n < 0 || n > maxPiecesCount) {
        const int kept = std::clamp(n, 0, maxPiecesCount);
        Log::Warning(piecesKey, ": saved ", n, " pieces is outside 0..", maxPiecesCount, "; loading ", kept);
        n = kept;
    }
    for (int i = 0; i < n; ++i) {
        const Template* piece = productionLine ? productionLine->RandomPieceTemplate() : nullptr;
        if (!piece) {
            Log::Warning("Container ", id, ": no piece template; ", n - i, " saved pieces are not restored");
            break;
        }
        AddPieceToPile(*piece);
    }
    containerInfoPanel.SetPiecesCount(PiecesCount(), maxPiecesCount);

    const std::string sellablesKey = SaveKey(KeyPrefix(), "_SellablesCount");
    const int capacity = backpack ? backpack->MaxItemsCount() : 0;
    int m = SaveStore::Load(sellablesKey, int32_t{0});
    if (m < 0 || m > capacity) {
        const int kept = std::clamp(m, 0, capacity);
        Log::Warning(sellablesKey, ": saved ", m, " sellables is outside 0..", capacity, "; loading ", kept);
        m = kept;
    }
    for (int i = 0; i < m; ++i)
        AddSellable(CreateSellable(transform().Position() + glm::vec3(0, 1, 0)), 0);
    containerInfoPanel.SetSellablesCount(SellablesCount(), capacity);
}
