/*
 * Checks the table of texts in both languages, the lookups by key and by English text, the choice
 * of a language from locale strings, and the notice sent on a change. The language is set through
 * static calls and outlives a test, so the fixture calls ResetProcessState both before and after
 * each one.
 */
#include "util/Texts.h"
#include "TestState.h"

#include <gtest/gtest.h>

namespace {

class TextsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

// Works on UTF-8 bytes: characters from U+3000 up start with 0xE3 or more, while continuation
// bytes end at 0xBF. For example 等 is E7 AD 89 and matches on its first byte. Without the cast, a
// signed char would be negative and never match.
bool HasCjk(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
}

TEST_F(TextsTest, EveryRowHasBothLanguagesAndEnglishHasNoChineseCharacter) {
    for (const Texts::Row& row : Texts::Table()) {
        SCOPED_TRACE(row.en);
        EXPECT_FALSE(row.en.empty());
        EXPECT_FALSE(row.zh.empty());
        EXPECT_FALSE(HasCjk(row.en));
    }
}

TEST_F(TextsTest, ChineseKeepsTheGamesOwnTextsAndEnglishTranslatesThem) {
    struct Case {
        const char* key;
        std::string en, zh;
    };
    // The "4" goes to every key; a text with no place for it, such as "MAX", comes back unchanged.
    for (const Case& c : std::vector<Case>{{"level", "Level 4", "等级 4"},
                                           {"max_level", "MAX", "最大等级"},
                                           {"max_price", "MAX", "MAX"},
                                           {"claim", "Claim x4", "Claim x4"}}) {
        SCOPED_TRACE(c.key);
        Texts::SetLanguage(Texts::Language::English);
        EXPECT_EQ(Texts::Format(c.key, "4"), c.en);
        Texts::SetLanguage(Texts::Language::Chinese);
        EXPECT_EQ(Texts::Format(c.key, "4"), c.zh);
    }
    // The last pass of the loop left the language at Chinese. Data looks up by the English text
    // and returns its argument when no row has it.
    EXPECT_EQ(Texts::Data("Second tube"), "第二根软管");
    EXPECT_EQ(Texts::Data("Not in the table"), "Not in the table");
}

TEST_F(TextsTest, TheLocaleComesFromLcAllThenLangAndFallsBackToEnglish) {
    using L = Texts::Language;
    struct Case {
        const char *lcAll, *lang;
        L expected;
    };
    // An empty first value counts as unset and lets the second decide; any other value wins, even
    // "C" over a Chinese second one.
    for (const Case& c : std::vector<Case>{{nullptr, nullptr, L::English},
                                           {nullptr, "zh_CN.UTF-8", L::Chinese},
                                           {"", "zh_TW", L::Chinese},
                                           {"en_GB.UTF-8", "zh_CN.UTF-8", L::English},
                                           {"C", "zh_CN.UTF-8", L::English},
                                           {nullptr, "fr_FR.UTF-8", L::English},
                                           {"zh-Hans", nullptr, L::Chinese}}) {
        // Null is replaced first, since a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(Texts::FromLocale(c.lcAll, c.lang), c.expected);
    }
}

TEST_F(TextsTest, AChangeOfLanguageIsAnnouncedOnce) {
    int changes = 0;
    Connection c = Texts::OnChanged.Subscribe([&] { ++changes; });
    Texts::SetLanguage(Texts::Language::Chinese);
    // Setting the language already in use must not notify again.
    Texts::SetLanguage(Texts::Language::Chinese);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Texts::Get("upgrade"), "升级");
}

} // namespace
