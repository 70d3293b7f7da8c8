// StationFillBar: the bar over a tubes machine that shows how full its line's container is, with its
// caption while the bar counts as full. It listens to the machine from its creation to its
// destruction; the line sets the machine's fill every frame.
//
//   fill->machine = tubes;  fill->bar = progressBar;   // scene data
//
// Cost: one bar update per frame of its line.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class ProgressBar;
class TubesMachine;

class StationFillBar : public Component {
public:
    TubesMachine* machine = nullptr; // scene data
    ProgressBar* bar = nullptr;      // scene data

    void Show(float fill);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Connection fillChanged;
};
