// ProductionLine: a buyable line of stations (its list, in build order: the tubes machine, the
// container, the sell area) and a conveyor. It loads, saves and activates its stations, prices its
// product, notices when all its stations are fully upgraded, fakes production while off screen, and
// restricts which of its stations the player may select.
//
//   line->TryToBuy();                      // Building: pays, then OnBought (level, load, activate)
//   uint64_t gold = line->FinalPrice();    // what a customer pays for one product
//   for (ProductionSegment* s : line->Stations()) ...;  if (Container* c = line->container()) ...;
//   ProductionLine::OnFullyUpgraded.Subscribe([](ProductionLine* l) { ... });
//
// Every frame in LateUpdate, after the game's other late work (order 1000), it tests its visibility
// collider's bounds against the camera's frustum (six planes, one box). Whenever that test fails the
// line runs cheaply: its pieces skip the belt (BeltTransit) and lie in the container's pile without
// bodies; both take bodies again when it passes. That is apart from IsVisible, which only changes on
// the transitions the game's rules name. Cost: O(1) per frame plus the pieces arriving.
#pragma once

#include "container/BeltTransit.h"
#include "core/Building.h"
#include "platform/core/Event.h"
#include "station/IActivateable.h"
#include "station/ILine.h"
#include "station/ILookable.h"
#include "station/ISelectable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Collider;
class Container;
class Conveyor;
class IUpgradeable;
class Level;
class ProductionSegment;
class SellArea;
class TubesMachine;
class VirtualCamera;

class ProductionLine : public Building,
                       public IActivateable,
                       public ISelectable,
                       public ILookable,
                       public ILine {
public:
    static constexpr int LateExecutionOrder = 1000; // its LateUpdate runs after all others

    int id = 0; // equals the line's position in its level (scene data)
    Conveyor* conveyor = nullptr;
    VirtualCamera* virtualCamera = nullptr; // the view of the whole line
    Collider* visibilityCollider = nullptr; // its world bounds decide whether the line is on screen
    uint64_t initialPrice = 0;              // base sale price of one product (scene data)
    Level* level = nullptr;                 // the nearest Level among the ancestors, found on creation

    static inline Event<ProductionLine*> OnFullyUpgraded;

    ProductionLine() { executionOrder = LateExecutionOrder; }

    // Overridable steps, in slot order.
    void OnCreate() override;
    void OnBought() override;
    bool IsActive() const override { return isActive; }
    void Activate() override;
    void Deactivate() override;
    bool IsSelected() const override { return isSelected; }
    void Select() override;
    void Deselect() override { isSelected = false; }
    void StartLookingAtThis() override;

    // The scene builder adds each station once, in build order; every loop over them keeps it.
    void AddStation(ProductionSegment* station);
    const std::vector<ProductionSegment*>& Stations() const { return stations; }
    // The first station of that kind, or none: the line's typed views on the list.
    template <class T> T* Station() const {
        for (ProductionSegment* s : stations)
            if (T* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    TubesMachine* tubesMachine() const;
    Container* container() const;
    SellArea* sellArea() const;

    int Id() const override { return id; }
    int Index() const override; // position in the level's array; -1 outside a level
    bool IsVisible() const override { return isVisible; }
    bool IsOnScreen() const { return onScreen; } // the last frustum test; true without a camera
    const BeltTransit& Transit() const { return transit; }
    bool IsFullyUpgraded() const { return isFullyUpgraded; }

    // initialPrice plus the stations' extra incomes, wrapping modulo 2^64.
    uint64_t FinalPrice() const override;
    std::string FinalPriceString() const override;
    const Template* RandomPieceTemplate() const override;
    const IProductStock* Stock() const override;
    void ShowStationTags(bool shown) override;

    void Load(); // tubes machine, container, sell area; notes a full upgrade without any event
    void Save();

    // The station that needs the player most by the stations' play hints, the earlier one of a tie;
    // none when none does.
    ProductionSegment* NeediestStation() const;

    // True at the first station (skipping `exclude`) that has a step gold covers.
    bool IsAnyUpgradeAvailable(const ISelectable* exclude) const;

    // Which stations the level controller's selection ray may hit (layers "Selectable"/"Default").
    void AllowOnly(const ProductionSegment* station);
    void AllowAll();
    void DisallowAll();
    // The station AllowOnly named; none while all or none may be selected.
    const ProductionSegment* OnlyAllowed() const { return onlyAllowed; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetStationLayers(const ProductionSegment* selectable, bool all);
    void SetPartsActive(bool on);
    void DetectVisibility();
    void ShowProductionLine();
    void HideProductionLine();
    void SetOnScreen(bool on);
    bool CarryOffScreen(const Template& piece);
    void StartFakeProduction();
    void StopFakeProduction();
    void OnUpgrade(IUpgradeable* upgradeable); // the full-upgrade check

    std::vector<ProductionSegment*> stations;
    const ProductionSegment* onlyAllowed = nullptr;
    bool isActive = false;
    bool isSelected = false;
    bool isVisible = false;
    bool onScreen = true;
    BeltTransit transit;
    bool isFullyUpgraded = false;
    Connection upgradeCheck;
};
