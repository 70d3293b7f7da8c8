/*
 * Plays registered clips through a fixed pool of voices and sums them into clamped stereo output.
 * Play claims a free voice, Mix or Skip moves it through its clip, and Free returns it to the
 * pool, keeping each sound's busy count equal to the voices it holds. Sounds are only ever
 * appended, so an id stays a valid index. Nothing here locks, so callers must keep changes and Mix
 * apart.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>

int Mixer::AddSound(std::string_view name, AudioClip clip, SoundSettings settings) {
    if (const int id = FindSound(name); id >= 0) return id;
    settings.volume = std::max(0.f, settings.volume);
    // A limit of 0 becomes 1 and one of 100 becomes 32, the size of the pool.
    settings.maxVoices = std::clamp(settings.maxVoices, 1, MaxVoices);
    sounds_.push_back({std::string(name), std::move(clip), settings});
    return static_cast<int>(sounds_.size()) - 1;
}

int Mixer::FindSound(std::string_view name) const {
    for (size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The view points into the stored name, so adding a sound later may invalidate it; an unknown id
// gives an empty view.
std::string_view Mixer::SoundName(int id) const {
    return id >= 0 && id < SoundCount() ? std::string_view(sounds_[id].name) : std::string_view();
}

bool Mixer::Play(int id, float volume, float pitch) {
    if (muted_ || id < 0 || id >= SoundCount()) return false;
    Sound& s = sounds_[id];
    // Interpolation needs two samples, and a pitch of 0 would never reach the clip's end. These
    // refusals count neither as played nor as dropped.
    if (s.clip.samples.size() < 2 || pitch <= 0 || volume <= 0) return false;
    Voice* free = nullptr;
    if (s.busy < s.settings.maxVoices)
        for (Voice& v : voices_)
            if (v.sound < 0) {
                free = &v;
                break;
            }
    // Still null either because the sound is at its limit, when the pool is not even searched, or
    // because every voice is busy.
    if (!free) {
        s.dropped++;
        return false;
    }
    free->sound = id;
    free->position = 0;
    // Clip samples per output frame: a 24000 Hz clip moves 0.5 samples at pitch 1 and a whole one
    // at pitch 2.
    free->step = static_cast<double>(pitch) * s.clip.sampleRate / SampleRate;
    free->gain = volume * s.settings.volume;
    s.busy++;
    s.played++;
    return true;
}

void Mixer::Free(Voice& v) {
    // The voice must be in use: a free one holds -1, which is no index.
    sounds_[v.sound].busy--;
    v.sound = -1;
}

void Mixer::StopAll() {
    for (Voice& v : voices_)
        if (v.sound >= 0) Free(v);
}

void Mixer::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.f, 1.f);
}

void Mixer::SetMuted(bool muted) {
    muted_ = muted;
    if (muted) StopAll();
}

void Mixer::Mix(float* out, int frames) {
    // Silence goes in first, so the early return when muted and the skipped idle chunks leave a
    // valid buffer.
    std::fill(out, out + static_cast<size_t>(std::max(frames, 0)) * Channels, 0.f);
    if (muted_) return;
    for (int start = 0; start < frames; start += ChunkFrames) {
        const int n = std::min(ChunkFrames, frames - start);
        std::fill(chunk_.begin(), chunk_.begin() + n, 0.f);
        bool any = false;
        for (Voice& v : voices_) {
            if (v.sound < 0) continue;
            any = true;
            const std::vector<float>& samples = sounds_[v.sound].clip.samples;
            const float* s = samples.data();
            // Interpolates between index and index + 1, so the voice ends one sample early.
            const double end = static_cast<double>(samples.size() - 1);
            double pos = v.position;
            int i = 0;
            // With 4 samples end is 3, so k is at most 2 and s[k + 1] stays inside the clip. At
            // position 2.25 the result is three quarters of sample 2 and one quarter of sample 3.
            for (; i < n && pos < end; ++i, pos += v.step) {
                const size_t k = static_cast<size_t>(pos);
                const float frac = static_cast<float>(pos - static_cast<double>(k));
                chunk_[i] += v.gain * (s[k] + (s[k + 1] - s[k]) * frac);
            }
            v.position = pos;
            if (pos >= end) Free(v);
        }
        if (!any) continue; // the output is already silent
        float* o = out + static_cast<size_t>(start) * Channels;
        for (int i = 0; i < n; ++i) {
            // Clamps after the master volume: voices summing to 1.5 at master 0.5 give 0.75,
            // unclipped.
            const float x = std::clamp(chunk_[i] * master_, -1.f, 1.f);
            o[2 * i] = x;
            o[2 * i + 1] = x;
        }
    }
}

void Mixer::Skip(int frames) {
    if (muted_) return;
    // Chunk by chunk with Mix's additions, so that a voice ends in the very frame it would aloud
    for (int start = 0; start < frames; start += ChunkFrames) {
        const int n = std::min(ChunkFrames, frames - start);
        for (Voice& v : voices_) {
            if (v.sound < 0) continue;
            const double end = static_cast<double>(sounds_[v.sound].clip.samples.size() - 1);
            double pos = v.position;
            for (int i = 0; i < n && pos < end; ++i)
                pos += v.step;
            v.position = pos;
            if (pos >= end) Free(v);
        }
    }
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound >= 0; }));
}

int Mixer::ActiveVoices(int id) const {
    return id >= 0 && id < SoundCount() ? sounds_[id].busy : 0;
}

int64_t Mixer::PlayCount(int id) const {
    return id >= 0 && id < SoundCount() ? sounds_[id].played : 0;
}

int64_t Mixer::DroppedCount(int id) const {
    return id >= 0 && id < SoundCount() ? sounds_[id].dropped : 0;
}

// Leaves busy alone, since voices still playing will lower it when they are freed.
void Mixer::ResetCounts() {
    for (Sound& s : sounds_)
        s.played = s.dropped = 0;
}
