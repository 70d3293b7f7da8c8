// Mixer: the engine's software mixer. A fixed set of voices plays mono clips with per-sound and
// per-play volume and pitch, a master volume and a mute switch, and each sound has a voice limit so
// fifty requests in one frame play a few voices, not fifty. Output is interleaved stereo float at
// SampleRate; the sum is limited to [-1, 1].
//
//   int id = mixer.AddSound("plop", clip, {.volume = 0.4f, .maxVoices = 3});   // set-up
//   mixer.Play(id, 1, 1.1f);                                                   // game thread
//   mixer.Mix(out, frames);                                                    // audio callback
//
// Not thread-safe by itself: the device serialises Play and Mix (SDL's device lock). Mix neither
// allocates nor locks. Cost: one multiply-add and a linear interpolation per busy voice and frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Mono samples in [-1, 1].
struct AudioClip {
    std::vector<float> samples;
    int sampleRate = 48000;

    float Duration() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

struct SoundSettings {
    float volume = 1;  // of every play of the sound
    int maxVoices = 3; // plays beyond this many busy voices of the sound are dropped
};

class Mixer {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;
    static constexpr int MaxVoices = 32;
    static constexpr int ChunkFrames = 256; // mixed at a time

    // Set-up, not from the audio callback. A name added again keeps its first clip and gives its id.
    int AddSound(std::string_view name, AudioClip clip, SoundSettings settings);
    int FindSound(std::string_view name) const; // -1 when unknown
    int SoundCount() const { return static_cast<int>(sounds_.size()); }
    std::string_view SoundName(int id) const;

    // Starts a voice at `volume` × the sound's volume, `pitch` times as fast (and high). False, and
    // nothing plays, while muted, for an unknown sound, at the sound's voice limit or with every voice
    // busy. Counts the plays that started.
    bool Play(int id, float volume = 1, float pitch = 1);
    void StopAll();

    void SetMasterVolume(float volume); // clamped to [0, 1]
    float MasterVolume() const { return master_; }
    void SetMuted(bool muted); // muting stops every voice
    bool IsMuted() const { return muted_; }

    // Writes `frames` interleaved stereo frames; silence while muted or idle.
    void Mix(float* out, int frames);
    // Moves every voice on by `frames` as Mix would, writing nothing: where nobody listens, voices
    // still end on time and the voice limits hold.
    void Skip(int frames);

    int ActiveVoices() const;
    int ActiveVoices(int id) const;
    int64_t PlayCount(int id) const;
    int64_t DroppedCount(int id) const; // refused by the voice limit or for want of a voice
    void ResetCounts();

private:
    struct Sound {
        std::string name;
        AudioClip clip;
        SoundSettings settings;
        int64_t played = 0, dropped = 0;
        int busy = 0; // voices playing it
    };
    struct Voice {
        int sound = -1; // -1: free
        double position = 0;
        double step = 1;
        float gain = 0;
    };
    void Free(Voice& v);

    std::vector<Sound> sounds_;
    std::array<Voice, MaxVoices> voices_{};
    std::array<float, ChunkFrames> chunk_{};
    float master_ = 1;
    bool muted_ = false;
};
