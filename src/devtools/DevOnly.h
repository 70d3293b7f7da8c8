// DevOnly: draws its object's graphic only while DevMode is on (the component behind it keeps
// working either way).
//
//   go->AddComponent<DevOnly>()->graphic = incomeText;
//
// Cost: one subscription for its lifetime.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Graphic;

class DevOnly : public Component {
public:
    Graphic* graphic = nullptr;

    void OnStart() override;
    void OnDestroy() override;

private:
    void Apply();
    Connection changed;
};
