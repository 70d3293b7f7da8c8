// UpgradeTexts: the level captions shared by the upgrade panel and the station labels.
// Cost: one short string per call.
#pragma once

#include <string>

namespace UpgradeTexts {

inline constexpr const char* MaxLevel = "最大等级";
inline constexpr const char* MaxPrice = "MAX";

// "等级 {0}" with the level.
inline std::string Level(int level) {
    return "等级 " + std::to_string(level);
}

} // namespace UpgradeTexts
