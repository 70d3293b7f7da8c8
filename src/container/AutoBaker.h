// AutoBaker: the machine beside a container that bakes by itself once a container upgrade shows it.
// Whenever the container can bake it sucks the pieces into its suck point, pulses its size and
// pushes the sellable out at its exit point, then rests `delay` seconds. It runs only while it is
// both active (its container is) and shown (its object is active).
//
//   baker->Show();  baker->SetDelay(0.5f);  baker->Activate();
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "station/IActivateable.h"

#include <glm/vec3.hpp>

class Container;
class ParticleSystem;
class Transform;

class AutoBaker : public Component, public IActivateable {
public:
    static constexpr float PulseTime = 0.2f;  // each half of the size pulse, seconds
    static constexpr float PulseScale = 1.1f; // absolute: the baker rests at scale 1

    Container* container = nullptr;
    Transform* suckPoint = nullptr; // the bakes' merge point
    Transform* exitPoint = nullptr; // the bakes' spawn point
    ParticleSystem* suckPs = nullptr;
    ParticleSystem* exitPs = nullptr;
    float delay = 1; // rest between attempts; the container's upgrade sets it
    RoutineHandle backing;

    bool IsActive() const override { return isActive; }
    void Activate() override;
    void Deactivate() override;
    void StartBacking(); // the name is spelled so
    void StopBacking();
    void SetDelay(float seconds) { delay = seconds; }
    void Show();
    void Hide();

    void OnEnable() override { StartBacking(); }
    void OnDisable() override { StopBacking(); }

private:
    Routine Backing();
    Routine Pulse(glm::vec3 to);

    bool isActive = false;
};
