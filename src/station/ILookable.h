// ILookable: something with its own camera view; looking at it makes that view the live one.
#pragma once

class ILookable {
public:
    virtual ~ILookable() = default;
    virtual void StartLookingAtThis() = 0;
};
