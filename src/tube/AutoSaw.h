// AutoSaw: the automatic saw bought as a tubes-machine upgrade. Its blade travels back and forth
// along `points` and, at every point it reaches, has the machine cut every tube along the stretch
// just travelled; it pauses `delay` seconds at each end.
//
//   autoSaw->tubesMachine = machine;  autoSaw->saw = blade;  autoSaw->points = {...};
//   autoSaw->Activate();  autoSaw->Show();   // the routine starts before its first frame if active
//
// The routine belongs to the saw's object: hiding the saw ends it; showing it again does not
// restart it. Cost: one routine step per frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "station/IActivateable.h"

#include <vector>

#include <glm/vec3.hpp>

class Saw;
class TubesMachine;
class Transform;

class AutoSaw : public Component, public IActivateable {
public:
    TubesMachine* tubesMachine = nullptr;
    Saw* saw = nullptr;
    std::vector<Transform*> points;
    float moveSpeed = 0.1f;
    float delay = 0;
    RoutineHandle movement;
    int currentPointIndex = 0;
    bool isForward = false;

    // Every cut the saw asks for (from, to), after the machine ran it; zero-length ones included.
    Event<glm::vec3, glm::vec3> OnCutPerformed;

    bool IsActive() const override { return isActive_; }
    void Activate() override { isActive_ = true; }
    void Deactivate() override { isActive_ = false; }
    bool IsReady() const;
    float Delay() const { return delay; }
    void SetDelay(float d) { delay = d; }
    void SetHeight(float y);
    void Show();
    void Hide();
    void StartMovement();
    void StopMovement();

    void OnStart() override { StartMovement(); }

private:
    Routine Move();
    bool isActive_ = false;
};
