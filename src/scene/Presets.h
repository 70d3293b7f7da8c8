// Presets: ready-made progress written into the open save store before the scene is built, so that
// the game's own load path turns it into the state it would have after that much play.
//
//   if (!WritePreset("maxed", data, error)) { ... }   // then BuildGameScene(scene, data)
//
// "maxed": every line bought, every station at its last upgrade, every container holding as many
// pieces and sellables as its last upgrade allows, the tutorial done. Gold and the rest keep what the
// store holds. Cost: a few keys per line, one transaction.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SceneData;

// The names WritePreset knows (here, so that option parsing needs none of the game).
inline const std::vector<std::string_view>& PresetNames() {
    static const std::vector<std::string_view> names{"maxed"};
    return names;
}
// False with `error` set for a name it does not know; nothing is written then.
bool WritePreset(std::string_view name, const SceneData& data, std::string& error);
