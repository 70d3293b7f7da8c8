/*
 * Returns the engine's shared services to fixed starting values in one call. Running tweens are
 * killed first, before the clock, input and audio are put back.
 */
#include "platform/EngineState.h"

#include "platform/audio/Audio.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/tween/Tween.h"

namespace EngineState {

void Reset() {
    Tweens::KillAll();
    Time::Reset();
    WallClock::Reset();
    Input::Reset();
    Layers::ResetToDefaults();
    Physics::ResetLayerCollisions();
    // The fixed seed makes random draws repeat after each reset.
    Random::Seed(1);
    Haptics::ResetCounts();
    PublisherSdk::Reset();
    Audio::SetMuted(false); // also stops every voice
    Audio::StopAll();
    Audio::SetMasterVolume(1);
    Audio::ResetCounts();
}

} // namespace EngineState
