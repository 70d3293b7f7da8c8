// IActivateable: something a production line switches on and off (stations, extruders, conveyor...).
#pragma once

class IActivateable {
public:
    virtual ~IActivateable() = default;
    virtual bool IsActive() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};
