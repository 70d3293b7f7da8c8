// CharactersController: the common base of the worker and customer spawners. Its active flag is kept
// for the station's activation; the characters work whether it is set or not.
#pragma once

#include "platform/core/Component.h"
#include "station/IActivateable.h"

class CharactersController : public Component, public IActivateable {
public:
    bool IsActive() const override { return isActive; }
    void Activate() override { isActive = true; }
    void Deactivate() override { isActive = false; }

    virtual void CreateCharacter() = 0;
    // Creates or removes (oldest first) characters until there are `count`.
    virtual void CreateCharacters(int count) = 0;
    virtual void SetCharactersSpeed(float speed) = 0;
    virtual void ActivateSpeedUp() = 0;
    virtual void DeactivateSpeedUp() = 0;

protected:
    bool isActive = false;
};
