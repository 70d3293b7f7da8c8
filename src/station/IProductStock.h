// IProductStock: where workers take finished products from (the container), as the sell area sees it,
// and its state as the line's other stations read it.
//
//   if (Transform* p = stock->PickUpPoint()) walkTo(p->Position());
//   if (Sellable* s = stock->TryGetSellable()) carry(s);
//
// Cost: one virtual call each.
#pragma once

#include <glm/vec3.hpp>

class Sellable;
class Transform;

class IProductStock {
public:
    virtual ~IProductStock() = default;
    virtual Transform* PickUpPoint() const = 0;  // where a worker stands to take one
    virtual glm::vec3 StockPosition() const = 0; // what a worker faces while taking one
    // The top product, now the worker's, or none while the stock is empty.
    virtual Sellable* TryGetSellable() = 0;
    // What the line's other stations read of it for their play hints.
    virtual float Fill() const = 0;         // pieces held over the most it holds, 0..1
    virtual bool CanBake() const = 0;       // pieces enough for a product, and room for it
    virtual int SellablesCount() const = 0; // products not yet taken
};
