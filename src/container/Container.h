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
// This file holds the station's rules; its parts have their own: the pile (ContainerPile: rest
// detection, the grid, the off-screen summary), the bake routine (ContainerBake) and the counters
// (ContainerCounters, which listen to its count events). Cost per physics step: one velocity read per piece
// not yet at rest.
#pragma once

#include "container/ContainerPile.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/math/Plane.h"
#include "station/IProductStock.h"
#include "station/ProductionSegment.h"

#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

class AutoBaker;
class Backpack;
class Collider;
class Rigidbody;
class Sellable;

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

    using Piece = ContainerPile::Piece;

    std::vector<Template> sellablePrefabs; // each builds a root with a Sellable and its BackpackItem
    Transform* PickPoint = nullptr;        // where workers stand to pick up
    Backpack* backpack = nullptr;
    AutoBaker* autoBaker = nullptr;
    int piecesPerSellable = 10;
    int maxPiecesCount = 500;               // most pieces held at once
    float bakingSpeed = 0.3f;               // seconds of the merge animation
    std::vector<ContainerUpgrade> upgrades; // handed over as baseUpgrades on creation (scene data)
    ContainerPile pile;                     // the pieces held, oldest first (pileBox: scene data)
    std::vector<Ref<Sellable>> sellables;   // baked or being baked, not yet taken
    Plane plane;                            // horizontal, one unit above the container: where a tap bakes

    // For its counters (ContainerCounters): counts as (count, most), and refusals for want of room.
    Event<int, int> OnPiecesChanged, OnSellablesChanged;
    Event<> OnPiecesRefused, OnSellablesRefused;

    static inline Event<> OnBakeStarted;
    static inline Event<> OnBaked; // when a sellable is created, before its bake animation

    void OnCreate() override;
    void Activate() override;
    void Deactivate() override;
    void Save() override;
    void Load() override;
    void ApplyUpgrage(IUpgradeable::Upgrade& upgrade) override;

    bool IsFull() const; // the sellables fill the backpack
    bool CanBake() const override;
    float Fill() const override; // held pieces over the most it holds, 0..1
    int SellablesCount() const override { return static_cast<int>(sellables.size()); }
    int PiecesCount() const { return pile.Count(); }
    int RestingPiecesCount() const { return pile.RestingCount(); }
    int SellablesCapacity() const; // the backpack's room; 0 without one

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
    void FreezeAllPieces() { pile.FreezeAll(); }
    void UnfreezeAllPieces() { pile.UnfreezeAll(); }

    // While its line is off screen pieces come without bodies (BeltTransit): each joins the pile as an
    // entry without a body, or pays the vault a coin when the container is full, and the grid-laid
    // pieces give up their bodies; bakes leave their holes. Back on screen the resting pile is laid
    // out on the grid again, bodies and all, once.
    void SetSummarised(bool summarised) { pile.SetSummarised(summarised); }
    void ReceiveCarriedPiece(const Template& piece);

    void FixedUpdate() override;

    static constexpr std::string_view SavePrefix = "CR";
    // Its own save keys, after SaveKey's "CR_{line}_{station}".
    static constexpr std::string_view PiecesCountKey = "_PiecesCount", SellablesCountKey = "_SellablesCount";
    // The backpack's grid apart from its rows, which the upgrades set.
    struct BackpackShape {
        int width = 1, depth = 1;
    };
    // Saves what a finished container holds: its last upgrade, and the pieces and sellables that
    // upgrade lets it hold (`maxPiecesCount` without upgrades; no sellables without a backpack).
    static void SaveFinished(int lineId, int stationId, const std::vector<ContainerUpgrade>& upgrades,
                             int maxPiecesCount, std::optional<BackpackShape> backpack);
    std::string_view ReportName() const override { return "container"; }
    void AddReportFields(nlohmann::json& line) const override;
    void AddSaveKeys(std::vector<std::string>& out) const override {
        ProductionSegment::AddSaveKeys(out);
        out.push_back(SaveKey(SavePrefix, PiecesCountKey));
        out.push_back(SaveKey(SavePrefix, SellablesCountKey));
    }
    // Baking while it can, for the longest visit.
    PlayNeed Need() const override { return CanBake() ? PlayNeed::Ready : PlayNeed::None; }
    bool VisitDone(int actions, const VisitLengths& lengths) const override {
        return actions >= lengths.longest || !CanBake();
    }

protected:
    std::string_view KeyPrefix() const override { return SavePrefix; }

private:
    Rigidbody* SpawnPieceAt(const Template& piece, glm::vec3 position);
    bool AddPieceToPile(const Template& piece); // at the next slot, at rest
    void Haptic() const;
};

// The intake trigger's own object forwards its entries: the trigger lives on a child so the
// station's pick box can change layers without blinding it.
class ContainerTrigger : public Component {
public:
    Container* container = nullptr;
    void OnTriggerEnter(Collider& other) override;
};
