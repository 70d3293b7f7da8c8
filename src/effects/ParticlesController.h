// ParticlesController: the scene's shared effects (cut hits, rope splashes, character smoke,
// upgrade fireworks), reached through Instance. Holds references only; the effects play themselves.
//
//   ParticlesController::Instance->SmokePS->PlaySequence(position);
//   ParticlesController::Instance->Fireworks->StartFireworks();
#pragma once

#include "effects/Fireworks.h"
#include "effects/VisualEffect.h"
#include "platform/core/Component.h"

class ParticlesController : public Component {
public:
    static ParticlesController* Instance; // set on creation

    Ref<VisualEffect> HitPS;    // cut hit, one per cut point
    Ref<::Fireworks> Fireworks; // after an upgrade
    Ref<VisualEffect> SplashPS; // where a rope particle is eaten
    Ref<VisualEffect> SmokePS;  // where a character appears or leaves

    void OnCreate() override;
    void OnDestroy() override;
};
