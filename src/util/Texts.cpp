/*
 * Looks up on-screen texts in one table that holds both languages side by side. Get finds a row by
 * key and Data finds a scene text by its English; both then pick the column for the current
 * language. The Format overloads fill placeholders in what Get returns. SetLanguage is the one
 * place that changes the language, and it raises OnChanged so that listeners can fetch their texts
 * again.
 */
#include "util/Texts.h"

#include "util/Utilities.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Texts {

namespace {

Language gLanguage = Language::English;

// The game's own texts ("等级 {0}", "最大等级", "MAX", "Claim x{0}") stay exactly as they are in
// Chinese; English translates the two Chinese ones.
const std::vector<Row> gTable = {
    {"level", "Level {0}", "等级 {0}"},
    {"max_level", "MAX", "最大等级"},
    {"max_price", "MAX", "MAX"},
    {"upgrade", "Upgrade", "升级"},
    {"buy", "Buy", "购买"},
    {"sale_price", "Sale price", "售价"},
    {"back", "Back", "返回"},
    {"full", "FULL", "已满"},
    {"settings", "Settings", "设置"},
    {"sound", "Sound", "声音"},
    {"vibration", "Vibration", "振动"},
    {"language", "Language: English", "语言：中文"},
    {"how_to_play", "How to play", "玩法"},
    {"close", "Close", "关闭"},
    {"ok", "OK", "好的"},
    {"how_to_play_text",
     "Swipe across the tubes to cut them.\nTap the container to bake jellies.\n"
     "Tap the sell area to speed up the workers.\nUpgrade every station to finish a line!",
     "划过软管把它们切断。\n点击容器烘烤果冻。\n点击售卖区让工人加快速度。\n升级每个工位来完成一条生产线！"},
    {"game_over", "Game over", "游戏结束"},
    {"continue", "Continue", "继续"},
    {"next", "Next", "下一关"},
    {"level_complete", "Level complete!", "关卡完成！"},
    {"claim", "Claim x{0}", "Claim x{0}"},
    {"leaderboard", "Leaderboard", "排行榜"},
    {"tap_to_play", "Tap to play", "点击开始"},
    {"game_level", "Level {0}", "第 {0} 关"}, // a level of the game, not a station's
    {"line_of", "{0} / {1}", "{0} / {1}"},
    {"wb_title", "Welcome back!", "欢迎回来！"},
    {"wb_minutes", "{0} min", "{0} 分钟"},
    {"wb_hours", "{0} h {1} min", "{0} 小时 {1} 分钟"},
    {"wb_away", "You were away {0}", "你离开了 {0}"},
    {"wb_line", "Line {0}:  +{1}", "生产线 {0}：  +{1}"},
    {"wb_total", "+{0} gold", "+{0} 金币"},
    {"wb_capped", "Your lines work up to {0} while you are away", "你离开时，生产线最多工作 {0}"},
    {"wb_nothing",
     "Your lines wait for you.\nBuy the automatic saw and the auto baker\nand a line keeps working while "
     "you are away.",
     "你的生产线在等你。\n买下自动锯和自动烤炉，\n你离开时生产线也会继续工作。"},
    {"wb_collect", "Collect", "领取"},
    // The scene data's texts, by their English.
    {"data", "Tap to speed up!", "点击加速！"},
    {"data", "You", "你"},
    {"data", "Starting machine", "初始机器"},
    {"data", "Second tube", "第二根软管"},
    {"data", "Third tube", "第三根软管"},
    {"data", "Automatic saw", "自动锯"},
    {"data", "Fourth and fifth tubes", "第四和第五根软管"},
    {"data", "Starting container", "初始容器"},
    {"data", "Auto baker", "自动烤炉"},
    {"data", "Faster auto baker", "更快的自动烤炉"},
    {"data", "Starting shop", "初始商店"},
    {"data", "Second register", "第二个收银台"},
    {"data", "Third worker", "第三名工人"},
    {"data", "Bigger backpack", "更大的背包"},
    {"data", "More customers", "更多顾客"},
};

// Returns a reference into the constant table, so it stays valid after a language change but keeps
// showing the old language until the text is looked up again.
const std::string& In(const Row& row) {
    return gLanguage == Language::Chinese ? row.zh : row.en;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

Language Current() {
    return gLanguage;
}

void SetLanguage(Language language) {
    // Setting the current language again raises nothing. On a real change the value is stored
    // before the event, so a listener calling Get already receives the new language.
    if (language == gLanguage) return;
    gLanguage = language;
    OnChanged.Raise();
}

std::optional<Language> Parse(std::string_view code) {
    // Cuts at the first separator, so "zh_CN.UTF-8" becomes "zh" and "EN-us" becomes "en". Without
    // a separator the whole code is kept, and "C" ends as nullopt.
    const std::string c = Lower(code.substr(0, code.find_first_of("_-.@")));
    if (c == "en") return Language::English;
    if (c == "zh") return Language::Chinese;
    return std::nullopt;
}

// The first value that is not empty decides even when it names no known language: "C" in lcAll
// with "zh_CN" in lang gives English.
Language FromLocale(const char* lcAll, const char* lang) {
    for (const char* v : {lcAll, lang})
        if (v && *v) return Parse(v).value_or(Language::English);
    return Language::English;
}

const char* Code(Language language) {
    return language == Language::Chinese ? "zh" : "en";
}

const std::string& Get(std::string_view key) {
    for (const Row& row : gTable)
        if (key == row.key) return In(row);
    // The function returns a reference, so the missing key needs storage that outlives the call.
    // The next missing key overwrites it; copy the result if it must last longer.
    static std::string missing;
    missing = std::string(key);
    return missing;
}

std::string Format(std::string_view key, std::string_view arg0) {
    return Utilities::Format(Get(key), arg0);
}

std::string Format(std::string_view key, std::string_view arg0, std::string_view arg1) {
    // The first placeholder is filled by the shorter overload, then the first "{1}" here.
    // "wb_hours" with "2" and "05" goes from "2 h {1} min" to "2 h 05 min"; a text without "{1}"
    // is returned as it is.
    std::string s = Format(key, arg0);
    const size_t at = s.find("{1}");
    if (at != std::string::npos) s.replace(at, 3, arg1);
    return s;
}

// Only rows keyed "data" are compared, by exact English text, so "Back" is not translated here
// although the table has it under another key. An unknown text comes back as the caller's own
// string, so the reference lives only as long as that argument.
const std::string& Data(const std::string& english) {
    for (const Row& row : gTable)
        if (std::string_view(row.key) == "data" && row.en == english) return In(row);
    return english;
}

const std::vector<Row>& Table() {
    return gTable;
}

} // namespace Texts
