// WelcomeBackTexts: every text of the welcome-back window, from the string table (util/Texts) in the
// current language; numbers keep the game's formatting.
#pragma once

#include "util/Texts.h"
#include "util/Utilities.h"

#include <cstdint>
#include <string>

namespace WelcomeBackTexts {

inline std::string Title() {
    return Texts::Get("wb_title");
}

// "2 h 05 min", "45 min", "1 min"
inline std::string Duration(int64_t seconds) {
    const int64_t minutes = seconds / 60, hours = minutes / 60;
    if (hours == 0) return Texts::Format("wb_minutes", std::to_string(minutes));
    std::string m = std::to_string(minutes % 60);
    if (m.size() < 2) m.insert(m.begin(), '0');
    return Texts::Format("wb_hours", std::to_string(hours), m);
}

inline std::string Away(int64_t seconds) {
    return Texts::Format("wb_away", Duration(seconds));
}

inline std::string Line(int lineId, uint64_t gold) {
    return Texts::Format("wb_line", std::to_string(lineId + 1),
                         Utilities::GetTranslatedValueWithAbreviation(gold));
}

inline std::string Total(uint64_t gold) {
    return Texts::Format("wb_total", Utilities::GetTranslatedValueWithAbreviation(gold));
}

inline std::string Capped(int64_t paidSeconds) {
    return Texts::Format("wb_capped", Duration(paidSeconds));
}

inline std::string NothingEarned() {
    return Texts::Get("wb_nothing");
}

inline std::string Collect() {
    return Texts::Get("wb_collect");
}

inline std::string Continue() {
    return Texts::Get("ok");
}

} // namespace WelcomeBackTexts
