#include "effects/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr float Rate = static_cast<float>(Mixer::SampleRate);
constexpr float TwoPi = 2 * std::numbers::pi_v<float>;

// The synth's own noise, so building sounds never draws from the game's seeded generator.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * Rate), 0.f);
}

// A fast rise, then an exponential fall to silence at the end (no click when the voice stops).
float Envelope(float t, float length, float attack, float decay) {
    if (t < attack) return t / attack;
    const float tail = std::clamp((length - t) / (length * 0.15f), 0.f, 1.f);
    return std::exp(-(t - attack) / decay) * tail;
}

// A sine whose frequency glides exponentially from f0 to f1, added at `gain`.
void Glide(std::vector<float>& out, float start, float length, float f0, float f1, float gain, float attack,
           float decay) {
    float phase = 0;
    const size_t first = static_cast<size_t>(start * Rate);
    const size_t n = std::min(out.size() - first, static_cast<size_t>(length * Rate));
    const bool steady = f0 == f1; // a bell's tone: pow(1, x) is 1, and a third of start-up
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float f = steady ? f0 : f0 * std::pow(f1 / f0, t / length);
        phase += TwoPi * f / Rate;
        out[first + i] += gain * Envelope(t, length, attack, decay) * std::sin(phase);
    }
}

// Noise through a one-pole low-pass at `cutoff` Hz minus a slower one (a soft band).
void Hiss(std::vector<float>& out, float length, float lowCut, float cutoff, float gain, float attack,
          float decay) {
    Noise noise;
    float lp = 0, lp2 = 0;
    const float a = 1 - std::exp(-TwoPi * cutoff / Rate);
    const float b = 1 - std::exp(-TwoPi * lowCut / Rate);
    const size_t n = std::min(out.size(), static_cast<size_t>(length * Rate));
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float x = noise.Next();
        lp += a * (x - lp);
        lp2 += b * (lp - lp2);
        out[i] += gain * Envelope(t, length, attack, decay) * (lp - lp2);
    }
}

// A bell-like note: the tone and a quieter octave, decaying.
void Bell(std::vector<float>& out, float start, float length, float f, float gain) {
    Glide(out, start, length, f, f, gain, 0.004f, length * 0.35f);
    Glide(out, start, length, 2 * f, 2 * f, gain * 0.25f, 0.004f, length * 0.2f);
}

// Seconds of each sound.
float Length(GameSound sound) {
    switch (sound) {
    case GameSound::Slice:
        return 0.14f;
    case GameSound::Plop:
        return 0.16f;
    case GameSound::Squelch:
        return 0.32f;
    case GameSound::Coin:
        return 0.3f;
    case GameSound::Chime:
        return 0.7f;
    case GameSound::Pop:
        return 0.1f;
    case GameSound::Click:
        return 0.035f;
    case GameSound::Purchase:
        return 0.4f;
    case GameSound::Select:
        return 0.12f;
    }
    return 0;
}

} // namespace

namespace GameSounds {

std::string_view Name(GameSound sound) {
    switch (sound) {
    case GameSound::Slice:
        return "slice";
    case GameSound::Plop:
        return "plop";
    case GameSound::Squelch:
        return "squelch";
    case GameSound::Coin:
        return "coin";
    case GameSound::Chime:
        return "chime";
    case GameSound::Pop:
        return "pop";
    case GameSound::Click:
        return "click";
    case GameSound::Purchase:
        return "purchase";
    case GameSound::Select:
        return "select";
    }
    return "";
}

AudioClip Synthesise(GameSound sound, bool heard) {
    // Nobody hears it: the voices only need the clip's length, and the tones are a third of start-up
    std::vector<float> s = Silence(Length(sound));
    if (!heard) return {std::move(s), Mixer::SampleRate};
    switch (sound) {
    case GameSound::Slice: // a soft swish with a falling edge
        Hiss(s, 0.14f, 900, 5000, 0.9f, 0.01f, 0.04f);
        Glide(s, 0, 0.1f, 1800, 700, 0.12f, 0.005f, 0.03f);
        break;
    case GameSound::Plop: // a drop that falls in pitch
        Glide(s, 0, 0.16f, 520, 170, 0.8f, 0.003f, 0.05f);
        break;
    case GameSound::Squelch: // a wobbling low tone with a wet hiss
        for (int k = 0; k < 3; ++k)
            Glide(s, 0.07f * k, 0.12f, 260 - 40 * k, 120, 0.5f, 0.01f, 0.05f);
        Hiss(s, 0.3f, 150, 1200, 0.5f, 0.02f, 0.1f);
        break;
    case GameSound::Coin: // two bright notes
        Bell(s, 0, 0.08f, 988, 0.45f);
        Bell(s, 0.07f, 0.23f, 1319, 0.45f);
        break;
    case GameSound::Chime: // a rising arpeggio
        Bell(s, 0.00f, 0.40f, 523.3f, 0.35f);
        Bell(s, 0.09f, 0.40f, 659.3f, 0.35f);
        Bell(s, 0.18f, 0.40f, 784.0f, 0.35f);
        Bell(s, 0.27f, 0.43f, 1046.5f, 0.35f);
        break;
    case GameSound::Pop: // a short puff
        Hiss(s, 0.1f, 200, 2500, 0.9f, 0.002f, 0.02f);
        Glide(s, 0, 0.08f, 320, 110, 0.5f, 0.002f, 0.025f);
        break;
    case GameSound::Click: // a tiny tick
        Glide(s, 0, 0.035f, 1600, 1200, 0.5f, 0.001f, 0.006f);
        break;
    case GameSound::Purchase: // a till: a low knock, then two bells a fifth apart
        Glide(s, 0, 0.05f, 300, 180, 0.5f, 0.002f, 0.02f);
        Bell(s, 0.05f, 0.16f, 784.0f, 0.4f);
        Bell(s, 0.13f, 0.27f, 1174.7f, 0.4f);
        break;
    case GameSound::Select: // a soft upward blip
        Glide(s, 0, 0.12f, 440, 880, 0.45f, 0.004f, 0.05f);
        break;
    }
    for (float& x : s)
        x = std::clamp(x, -1.f, 1.f);
    return {std::move(s), Mixer::SampleRate};
}

namespace {
std::array<Audio::SoundId, Count> ids = [] {
    std::array<Audio::SoundId, Count> a{};
    a.fill(-1);
    return a;
}();

// Per-sound level and how many may sound at once: frequent sounds are quieter and fewer.
SoundSettings Settings(GameSound sound) {
    switch (sound) {
    case GameSound::Slice:
        return {0.5f, 3};
    case GameSound::Plop:
        return {0.35f, 3};
    case GameSound::Squelch:
        return {0.55f, 2};
    case GameSound::Coin:
        return {0.4f, 3};
    case GameSound::Chime:
        return {0.5f, 2};
    case GameSound::Pop:
        return {0.45f, 4};
    case GameSound::Click:
        return {0.4f, 2};
    case GameSound::Purchase:
        return {0.45f, 2};
    case GameSound::Select:
        return {0.35f, 2};
    }
    return {};
}
} // namespace

void Register() {
    for (GameSound sound : All) {
        const int i = static_cast<int>(sound);
        if (ids[i] >= 0 && Audio::SoundName(ids[i]) == Name(sound)) continue;
        ids[i] = Audio::Find(Name(sound));
        if (ids[i] < 0)
            ids[i] = Audio::Register(Name(sound), Synthesise(sound, Audio::IsHeard()), Settings(sound));
    }
}

Audio::SoundId Id(GameSound sound) {
    return ids[static_cast<int>(sound)];
}

} // namespace GameSounds
