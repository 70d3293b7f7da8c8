/*
 * Routes the process-wide sound calls to one mixer and the device it plays through, both kept in a
 * single shared state. Calls such as Register, Play and SetMuted hold the device's lock while they
 * change the mixer; the queries read it without locking. Advance hands the frame's time to the
 * open device, which decides what to do with it.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace {

struct State {
    // Declared before the device so that it is destroyed after it: a device may pull from the
    // mixer until it is gone.
    Mixer mixer;
    std::unique_ptr<AudioDevice> device;
};

State& S() {
    static State s;
    return s;
}

// Holds the device's lock for a change to the mixer.
class Guard {
public:
    // Keeps the pointer so that Unlock reaches the device that was locked; without a device the
    // guard does nothing.
    Guard() : device_(S().device.get()) {
        if (device_) device_->Lock();
    }
    ~Guard() {
        if (device_) device_->Unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    AudioDevice* device_;
};

} // namespace

void SilentAudioDevice::Advance(Mixer& mixer, float seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0)) return;
    // Carries the fraction over: 0.7 ms is 33.6 frames, so 33 are skipped and 0.6 kept; the next
    // 0.7 ms makes 34.2 and skips 34.
    carry_ += static_cast<double>(seconds) * Mixer::SampleRate;
    const int frames = static_cast<int>(std::floor(carry_));
    carry_ -= frames;
    mixer.Skip(frames);
}

namespace Audio {

SoundId Register(std::string_view name, AudioClip clip, SoundSettings settings) {
    Guard g;
    return S().mixer.AddSound(name, std::move(clip), settings);
}

SoundId Find(std::string_view name) {
    return S().mixer.FindSound(name);
}

int SoundCount() {
    return S().mixer.SoundCount();
}

std::string_view SoundName(SoundId id) {
    return S().mixer.SoundName(id);
}

bool Play(SoundId id, float volume, float pitch) {
    State& s = S();
    if (!s.device) {
        // Nothing to hear: count what would have started.
        if (s.mixer.IsMuted() || id < 0 || id >= s.mixer.SoundCount()) return false;
        const bool played = s.mixer.Play(id, volume, pitch);
        // With no device nothing moves the voice on, so it would hold its place and later plays
        // would be dropped at the limit.
        s.mixer.StopAll();
        return played;
    }
    Guard g;
    return s.mixer.Play(id, volume, pitch);
}

void StopAll() {
    Guard g;
    S().mixer.StopAll();
}

void SetMasterVolume(float volume) {
    Guard g;
    S().mixer.SetMasterVolume(volume);
}

float MasterVolume() {
    return S().mixer.MasterVolume();
}

void SetMuted(bool muted) {
    Guard g;
    S().mixer.SetMuted(muted);
}

bool IsMuted() {
    return S().mixer.IsMuted();
}

int64_t PlayCount(SoundId id) {
    return S().mixer.PlayCount(id);
}

int64_t DroppedCount(SoundId id) {
    return S().mixer.DroppedCount(id);
}

void ResetCounts() {
    Guard g;
    S().mixer.ResetCounts();
}

void Open(std::unique_ptr<AudioDevice> device) {
    Close();
    S().device = std::move(device);
}

void Close() {
    State& s = S();
    s.device.reset(); // stops its callback first
    // Voices left over would otherwise resume on the next device.
    s.mixer.StopAll();
}

bool HasDevice() {
    return S().device != nullptr;
}

bool IsHeard() {
    return S().device && S().device->Audible();
}

const char* DeviceName() {
    return S().device ? S().device->Name() : "none";
}

void Advance(float seconds) {
    State& s = S();
    if (s.device) s.device->Advance(s.mixer, seconds);
}

Mixer& GetMixer() {
    return S().mixer;
}

} // namespace Audio
