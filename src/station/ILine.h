// ILine: the line that owns a station, as the station sees it. The line lives in a folder above the
// stations; it implements this, and a station finds it among its ancestors on creation.
//
//   if (ILine* line = station->productionLine) gold += line->FinalPrice();
//
// Cost: one virtual call each.
#pragma once

#include <cstdint>
#include <string>

class IProductStock;
struct Template;

class ILine {
public:
    virtual ~ILine() = default;
    virtual int Id() const = 0;
    virtual int Index() const = 0;      // position in its level; -1 outside one
    virtual bool IsVisible() const = 0; // shown on screen, by the rules' transitions
    // What a customer pays for one product, and the same as the HUD writes it.
    virtual uint64_t FinalPrice() const = 0;
    virtual std::string FinalPriceString() const = 0;
    // A piece the line's machine could cut, for pieces a save brings back; none without a machine.
    virtual const Template* RandomPieceTemplate() const = 0;
    // Where the line keeps its products (its container), or none.
    virtual const IProductStock* Stock() const = 0;
    // Every station's floating tag: a station's own view hides its neighbours' too, which stand
    // close in front of its camera.
    virtual void ShowStationTags(bool shown) = 0;
};
