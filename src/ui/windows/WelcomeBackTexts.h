// WelcomeBackTexts: every text of the welcome-back window, in one place for translation.
#pragma once

#include "util/Utilities.h"

#include <cstdint>
#include <string>

namespace WelcomeBackTexts {

inline std::string Title() {
    return "Welcome back!";
}

// "2 h 05 min", "45 min", "1 min"
inline std::string Duration(int64_t seconds) {
    // Both divisions cut, so 59 seconds read as "0 min". 7500 seconds give 125 minutes and 2
    // hours; the remainder 125 % 60 = 5 is padded below to "2 h 05 min".
    const int64_t minutes = seconds / 60, hours = minutes / 60;
    if (hours == 0) return std::to_string(minutes) + " min";
    std::string m = std::to_string(minutes % 60);
    if (m.size() < 2) m.insert(m.begin(), '0');
    return std::to_string(hours) + " h " + m + " min";
}

inline std::string Away(int64_t seconds) {
    return "You were away " + Duration(seconds);
}

inline std::string Line(int lineId, uint64_t gold) {
    std::string text = "Line " + std::to_string(lineId + 1) + ":  +";
    text += Utilities::GetTranslatedValueWithAbreviation(gold);
    return text;
}

inline std::string Total(uint64_t gold) {
    std::string text = "+";
    text += Utilities::GetTranslatedValueWithAbreviation(gold);
    text += " gold";
    return text;
}

// Takes the paid time, not the time away. 7200 seconds read as "2 h 00 min", since minutes keep
// two digits once there are hours.
inline std::string Capped(int64_t paidSeconds) {
    return "Your lines work up to " + Duration(paidSeconds) + " while you are away";
}

inline std::string NothingEarned() {
    return "Your lines wait for you.\nBuy the automatic saw and the auto baker\nand a line keeps working "
           "while "
           "you are away.";
}

inline std::string Collect() {
    return "Collect";
}

inline std::string Continue() {
    return "OK";
}

} // namespace WelcomeBackTexts
