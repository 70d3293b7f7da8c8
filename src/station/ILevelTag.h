// ILevelTag: the floating label over a station with its level and the price of its next step.
// The label widget implements it (or an adapter over it); the scene wires each station's tag.
#pragma once

#include <cstdint>

class ILevelTag {
public:
    virtual ~ILevelTag() = default;
    virtual void SetLevel(int level) = 0;
    virtual void SetMaxLevel() = 0;
    virtual void SetPrice(uint64_t price) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
