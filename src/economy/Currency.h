// Currency: one unsigned 64-bit amount of money that announces its changes.
#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <string>

class Currency {
public:
    std::string Icon;          // sprite id for currency views (scene data)
    uint64_t Amount = 0;       // writes here raise no events
    Event<uint64_t> OnChanged; // new amount after Set/load, the change after Add/Reduce
    Event<uint64_t> OnAdded;   // the amount gained

    bool IsEmpty() const { return Amount == 0; }
    void Set(uint64_t amount);
    // Saturates at the largest amount instead of wrapping round to a tiny one.
    void Add(uint64_t amount);
    // Never goes below zero; reports the requested amount.
    void Reduce(uint64_t amount);
    void Reset() { Amount = 0; }
};
