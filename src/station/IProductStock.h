// IProductStock: where workers take finished products from (the container), as the sell area sees it.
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
};
