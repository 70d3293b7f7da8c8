// AudioDevice: where the mixer's output goes. A backend opens one (the window build over SDL2's
// audio; anything else, or a machine without sound, the silent device).
//
//   Audio::Open(backend->OpenAudioDevice(Audio::GetMixer()));
//
// A device that pulls audio by itself (a callback) locks around each Mix; the game thread takes the
// same lock around every change to the mixer. A silent device pulls nothing: Advance moves the voices
// on by the frame's audio (Mixer::Skip), so voices end on time and the voice limits hold as aloud.
#pragma once

#include "platform/audio/Mixer.h"

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    virtual bool Audible() const { return true; }
    virtual void Lock() {}
    virtual void Unlock() {}
    // Called once per frame with the frame's real time.
    virtual void Advance(Mixer& /*mixer*/, float /*seconds*/) {}
};

class SilentAudioDevice final : public AudioDevice {
public:
    const char* Name() const override { return "silent"; }
    bool Audible() const override { return false; }
    void Advance(Mixer& mixer, float seconds) override;

private:
    double carry_ = 0; // frames owed by earlier calls, below one
};
