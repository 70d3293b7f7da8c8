// UpgradeTexts: the level captions shared by the upgrade panel and the station labels, in the
// current language. Cost: one short string per call.
#pragma once

#include "util/Texts.h"

#include <string>

namespace UpgradeTexts {

inline const std::string& MaxLevel() {
    return Texts::Get("max_level");
}
inline const std::string& MaxPrice() {
    return Texts::Get("max_price");
}

// "Level {0}" / "等级 {0}" with the level.
inline std::string Level(int level) {
    return Texts::Format("level", std::to_string(level));
}

} // namespace UpgradeTexts
