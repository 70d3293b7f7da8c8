// SDL2's audio device with its null driver: the callback thread mixes while the game thread plays
// under the device lock (run under the sanitizers by the asan preset).
#include "backend/sdl_audio/SdlAudioDevice.h"
#include "TestState.h"
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SdlAudioDevice, OpensPlaysUnderItsLockAndCloses) {
    ResetProcessState();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto device = OpenSdlAudioDevice(Audio::GetMixer(), why);
    unsetenv("SDL_AUDIODRIVER");
    if (!device) GTEST_SKIP() << "no SDL audio: " << why;
    AudioClip beep;
    beep.samples.assign(4800, 0.1f);
    const Audio::SoundId id = Audio::Register("test.sdl.beep", beep, {.volume = 1, .maxVoices = 32});
    Audio::Open(std::move(device));
    EXPECT_STREQ(Audio::DeviceName(), "sdl");
    for (int i = 0; i < 200; ++i)
        Audio::Play(id);
    EXPECT_GE(Audio::PlayCount(id), 32);
    Audio::SetMuted(true);
    EXPECT_FALSE(Audio::Play(id));
    Audio::Close();
    EXPECT_FALSE(Audio::HasDevice());
    ResetProcessState();
}

} // namespace
