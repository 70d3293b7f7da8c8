// Container: the second station of a line. Pieces carried by the conveyor fall into its intake
// trigger and are held as loose rigid bodies; a bake merges `piecesPerSellable` of them (the oldest)
// into one sellable that flies into the container's backpack, where workers take it. A full container
// destroys arriving pieces and drops a coin into the money vault for each. Its upgrades set the
// backpack rows, the auto baker and the most pieces it holds. It saves its upgrade state, pieces and
// sellables under "CR_{line}_{station}".
//
//   container->StartBaking();                         // the player's tap while it is selected
//   container->StartBaking(suck, exit, [](Sellable* s) { ... });   // the auto baker; s null if refused
//   Sellable* s = container->TryGetSellable();        // a worker takes the top one
//
// Pieces that have come to rest leave the simulation (their bodies are switched off, their colliders
// stay as static ones) and stay drawn where they lie, so a full container costs next to nothing per
// physics step; a bake lets the pieces above the taken ones fall again. Cost per physics step: one velocity
// read per piece not yet at rest.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "station/IProductStock.h"
#include "station/ProductionSegment.h"

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

class AutoBaker;
class Backpack;
class Collider;
class Rigidbody;
class Sellable;
class Text;

class Container : public ProductionSegment, public IProductStock {
public:
    // An absolute station state.
    class ContainerUpgrade : public IUpgradeable::Upgrade {
    public:
        int BackpackRowsCount = 0; // height of the backpack grid
        bool EnableAutoBaker = false;
        float AutoBakerDelay = 0; // seconds
        int MaxPiecesCount = 500;
    };

    // The two counters over the container.
    class ContainerInfoPanel {
    public:
        Text* piecesText = nullptr;
        Text* sellablesText = nullptr;

        void SetPiecesCount(int count, int max);    // "{0} / {1}"
        void SetSellablesCount(int count, int max); // "{0} / {1}"
        void PopupPiecesText();                     // flashes red
        void PopupSellablesText();
    };

    // A held piece. The body is not owned: a destroyed piece reads as empty and still counts.
    // Pieces laid on the pile grid know their template; off screen they are kept without a body.
    struct Piece {
        Ref<Rigidbody> body;
        int stillSteps = 0;   // physics steps in a row it has been slow
        bool resting = false; // its body is off: a static collider where it lies
        const Template* kind = nullptr;
    };

    static constexpr float RestSpeed = 0.05f; // m/s under which a piece counts as still
    static constexpr float RestSpin = 0.3f;   // rad/s: small boxes rock a little on their neighbours
    static constexpr int RestSteps = 10;      // steps in a row (0.2 s at 50 Hz) before it rests

    std::vector<Template> sellablePrefabs; // each builds a root with a Sellable and its BackpackItem
    Transform* PickPoint = nullptr;        // where workers stand to pick up
    Backpack* backpack = nullptr;
    AutoBaker* autoBaker = nullptr;
    ContainerInfoPanel containerInfoPanel;
    int piecesPerSellable = 10;
    int maxPiecesCount = 500;               // most pieces held at once
    float bakingSpeed = 0.3f;               // seconds of the merge animation
    std::vector<ContainerUpgrade> upgrades; // handed over as baseUpgrades on creation (scene data)
    Bounds pileBox;                         // container-local: where loaded pieces are laid out
    std::vector<Piece> pieces;              // oldest first
    std::vector<Ref<Sellable>> sellables;   // baked or being baked, not yet taken
    int defaultLayer = 0;
    Plane plane; // horizontal, one unit above the container: where a tap bakes

    static inline Event<> OnBakeStarted;
    static inline Event<> OnBaked; // when a sellable is created, before its bake animation

    void OnCreate() override;
    void Activate() override;
    void Deactivate() override;
    void Save() override;
    void Load() override;
    void ApplyUpgrage(IUpgradeable::Upgrade& upgrade) override;

    bool IsFull() const; // the sellables fill the backpack
    bool CanBake() const;
    float Fill() const; // held pieces over the most it holds, 0..1
    int SellablesCount() const { return static_cast<int>(sellables.size()); }
    int PiecesCount() const { return static_cast<int>(pieces.size()); }
    int RestingPiecesCount() const;

    // A press while the container is selected: bakes at the point under the pointer.
    void StartBaking();
    void StartBaking(glm::vec3 mergePoint, glm::vec3 spawnPoint, std::function<void(Sellable*)> onComplete);

    // A collider entered the intake or the bin: a loose piece is held, or paid for when full.
    void OnPieceEntered(Collider& other);
    bool AddPiece(Rigidbody* piece); // false when full or already held
    bool Holds(const Rigidbody& piece) const;
    Rigidbody* SpawnPiece(const Template& piece);
    Sellable* CreateSellable(glm::vec3 position);
    void AddSellable(Sellable* sellable, float time);
    Sellable* TryGetSellable() override;
    // IProductStock.
    Transform* PickUpPoint() const override { return PickPoint; }
    glm::vec3 StockPosition() const override;
    void FreezeAllPieces();
    void UnfreezeAllPieces();

    // While its line is off screen pieces come without bodies (BeltTransit): each joins the pile as an
    // entry without a body, or pays the vault a coin when the container is full, and the grid-laid
    // pieces give up their bodies; bakes leave their holes. Back on screen the resting pile is laid
    // out on the grid again, bodies and all, once.
    void SetSummarised(bool summarised);
    void ReceiveCarriedPiece(const Template& piece);

    void FixedUpdate() override;

    static constexpr std::string_view SavePrefix = "CR";

protected:
    std::string_view KeyPrefix() const override { return SavePrefix; }

private:
    struct Gliding {
        Ref<GameObject> piece;
        glm::vec3 start;
    };
    Routine Baking(glm::vec3 mergePoint, glm::vec3 spawnPoint, std::function<void(Sellable*)> onComplete);
    Rigidbody* SpawnPieceAt(const Template& piece, glm::vec3 position);
    void WakePiecesAbove(const std::vector<glm::vec3>& holes);
    glm::vec3 PileSlot(int index, float height) const; // world centre of a piece `height` tall
    bool AddPieceToPile(const Template& piece);        // at the next slot, at rest
    void LayAtRest(Rigidbody& body, int index);        // in slot `index`, body off
    void TidyPile();

    bool summarised_ = false;
    bool pileUntidy = false;
    float pileLayerHeight = 0; // the tallest piece laid on the grid so far
    void Haptic() const;
};

// The intake trigger's own object forwards its entries: the trigger lives on a child so the
// station's pick box can change layers without blinding it.
class ContainerTrigger : public Component {
public:
    Container* container = nullptr;
    void OnTriggerEnter(Collider& other) override;
};
