/*
 * Sets the pivot's z angle from elapsed time each update, keeping x and y.
 */
#include "tube/Saw.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Saw::Update() {
    if (!pivot) return;
    rotation = pivot->LocalEulerAngles();
    pivot->SetLocalEulerAngles({rotation.x, rotation.y, -float(Time::TimeSinceStart() * spinSpeed)});
}
