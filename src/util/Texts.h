// Texts: the player's language and the string table every text on screen comes from (English and
// Simplified Chinese). One language at a time; a change tells OnChanged, and every localised text
// sets itself again.
//
//   Texts::SetLanguage(Texts::FromLocale(getenv("LC_ALL"), getenv("LANG")));
//   label->SetText(Texts::Get("upgrade"));                       // "Upgrade" / "升级"
//   tag->SetText(Texts::Format("level", std::to_string(3)));     // "Level 3" / "等级 3"
//   panel->SetText(Texts::Data("Second tube"));                  // scene data's English, translated
//
// A key missing from the table reads as the key itself. Cost: a linear look-up in a table of a few
// dozen rows per call.
#pragma once

#include "platform/core/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Texts {

enum class Language { English, Chinese };

Language Current();
void SetLanguage(Language language); // raises OnChanged when it changes
inline Event<> OnChanged;

// "en" / "zh" (any case, a region or encoding after them is ignored); nullopt for anything else.
std::optional<Language> Parse(std::string_view code);
// The first of LC_ALL and LANG that is set and not empty decides; English when it names neither.
Language FromLocale(const char* lcAll, const char* lang);
const char* Code(Language language); // "en", "zh"

const std::string& Get(std::string_view key);
std::string Format(std::string_view key, std::string_view arg0);
std::string Format(std::string_view key, std::string_view arg0, std::string_view arg1);
// A text from the scene data (written in English) in the current language; unknown ones unchanged.
const std::string& Data(const std::string& english);

// Every row, for the tests and the font check: key, English, Chinese.
struct Row {
    const char* key;
    std::string en, zh;
};
const std::vector<Row>& Table();

// Kept in the preferences: 0 none (the system's), 1 English, 2 Chinese.
inline constexpr const char* PrefsKey = "language";

} // namespace Texts
