// MoneyVaultView: the fill gauge of the money vault. It shows the vault's fill and, when the vault
// pays, bursts flying coins from the gauge to the gold counter (UI's AttractableParticlesSystemUI).
//
//   view->vault = vault;   // scene data; the view listens from its creation to its destruction
//
// It takes the vault's fill when it is created, so a vault loaded before the HUD first opens shows
// right. Cost: O(1) per vault coin.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <glm/vec3.hpp>

class Image;
class MoneyVault;

class MoneyVaultView : public Component {
public:
    Image* fill = nullptr;
    MoneyVault* vault = nullptr; // scene data

    void SetFill(float normalizedValue);
    // A point of the scene in front of the camera that shows on screen where the gauge is: where the
    // vault's coin burst starts.
    glm::vec3 WorldPosition() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void BurstCoins();
    Connection fillChanged, paid;
};
