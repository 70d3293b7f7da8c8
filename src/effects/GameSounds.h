// GameSounds: the game's sounds, synthesised at start-up from short envelopes of tones and filtered
// noise, so there are no sound files to license or ship. All are soft and under 0.7 s.
//
//   GameSounds::Register();                       // once; again is free
//   Audio::Play(GameSounds::Id(GameSound::Coin));
//
// Cost: Register synthesises about 1.5 s of audio once (a few milliseconds).
#pragma once

#include "platform/audio/Audio.h"

#include <array>
#include <string_view>

enum class GameSound { Slice, Plop, Squelch, Coin, Chime, Pop, Click, Purchase, Select };

namespace GameSounds {

inline constexpr int Count = 9;
inline constexpr std::array<GameSound, Count> All{GameSound::Slice, GameSound::Plop,     GameSound::Squelch,
                                                  GameSound::Coin,  GameSound::Chime,    GameSound::Pop,
                                                  GameSound::Click, GameSound::Purchase, GameSound::Select};

// "slice", "plop", "squelch", "coin", "chime", "pop", "click", "purchase" (a line bought, an upgrade
// step paid), "select" (a station picked): also the names in the run report.
std::string_view Name(GameSound sound);
// The synthesised clip at the mixer's rate; unheard, only its length in silence.
AudioClip Synthesise(GameSound sound, bool heard = true);
void Register();
Audio::SoundId Id(GameSound sound); // -1 before Register

} // namespace GameSounds
