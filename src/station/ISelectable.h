// ISelectable: something the player selects with a press (a station) or by line navigation (a line).
#pragma once

class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual bool IsSelected() const = 0;
    virtual void Select() = 0;
    virtual void Deselect() = 0;
};
