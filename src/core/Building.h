// Building: a buyable object with two looks — a placeholder with a price label while for sale, the
// real structure once bought — and the buying step.
//
//   if (building->TryToBuy()) ...        // pays `price` from gold, then OnBought()
//
// Cost: buying is O(1); the refused-purchase flash is one short tween sequence.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <cstdint>

class GameObject;
class ITextLabel;

class Building : public Component {
public:
    class BuildingGroup {
    public:
        GameObject* container = nullptr; // the look's root object
        virtual ~BuildingGroup() = default;
        virtual void Open();  // activates the container
        virtual void Close(); // deactivates it
    };

    class PlaceholderGroup : public BuildingGroup {
    public:
        ITextLabel* priceText = nullptr;
        uint32_t buyableLayer = 0; // kept with the look; no step reads it
        RoutineHandle detection;   // kept with the look; no step reads it

        void SetPrice(uint64_t price); // the abbreviated amount
        void PopupText();              // red, then back to black
    };

    PlaceholderGroup placeholder; // the for-sale look
    BuildingGroup main;           // the built look
    uint64_t price = 0;           // gold needed to buy it
    bool IsBought = false;

    // Raised after every purchase; nothing in the game listens to it.
    static inline Event<Building*> OnBuildingBought;

    // Overridable steps, in slot order: the creation step writes the price label.
    void OnCreate() override;
    virtual void OnBought() = 0;

    // Refuses (and flashes the price) while gold is below the price.
    bool TryToBuy();
    void Open();  // built look on, placeholder off
    void Close(); // placeholder on, built look off
    void Show();  // activates the whole object
    void Hide();
    void MarkAsBought() { IsBought = true; }
    void MakeInvisible();
    void MakeVisible();
};
