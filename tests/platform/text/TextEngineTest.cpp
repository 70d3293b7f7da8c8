/*
 * Builds engines from font configurations to check how faces are loaded and chosen. A slot lists
 * candidate paths that are tried in order; a slot with none usable leaves its paths in LoadErrors,
 * and an engine without fonts still lays text out as boxes. The last test takes the shared system
 * fonts and compares the faces Resolve picks for regular and bold.
 */
#include "TextTestUtil.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines)
        if (line.find(what) != std::string::npos) return true;
    return false;
}

std::vector<std::string> LoggedErrors() {
    std::vector<std::string> errors;
    for (const LogLine& line : Log::Lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    return errors;
}

} // namespace

TEST(TextEngine, MissingFontsAreNamedAndTextsStillLayOut) {
    Log::SetQuiet(true);
    // LoggedErrors reads the captured log, so earlier lines are cleared before the engine is
    // built.
    Log::ClearCapture();
    FontConfig config;
    config.regular = {{{"/nonexistent/Latin.ttf", "/nonexistent/Latin-Alt.otf"}},
                      {{"/nonexistent/cjk.ttc"}, 1}};
    config.bold = {{{"/nonexistent/Latin-Bold.ttf"}}};
    TextEngine engine(config);

    EXPECT_FALSE(engine.HasFonts());
    const std::vector<std::string> logged = LoggedErrors();
    for (const char* path : {"/nonexistent/Latin.ttf", "/nonexistent/Latin-Alt.otf", "/nonexistent/cjk.ttc",
                             "/nonexistent/Latin-Bold.ttf"}) {
        EXPECT_TRUE(Mentions(engine.LoadErrors(), path)) << path;
        if (std::string(path).find("Bold") == std::string::npos) {
            EXPECT_TRUE(Mentions(logged, path)) << path;
        }
    }

    // Every character becomes a visible, counted box; nothing crashes.
    TextStyle style;
    style.bold = true;
    style.wrap = true;
    const TextLayout layout = LayOut(engine, "等级 3\nMAX", style, {100, 100});
    // 等, 级, 3, M, A and X count; the space and the line break do not.
    EXPECT_EQ(layout.MissingGlyphs(), 6);
    ASSERT_EQ(layout.Quads().size(), 6u);
    EXPECT_GT(InkTexels(engine, layout.Quads()[0]), 20);
    EXPECT_GT(layout.Size().x, 0);
    EXPECT_GT(layout.Size().y, 0);
}

// A candidate that is not a font is skipped for the next one of its slot.
TEST(TextEngine, FallsBackToTheNextCandidate) {
    Log::SetQuiet(true);
    const std::string junk = (std::filesystem::temp_directory_path() / "jl_not_a_font.ttf").string();
    std::ofstream(junk) << "this is not a font, just text long enough to be read";
    const std::string tiny = (std::filesystem::temp_directory_path() / "jl_tiny_font.ttf").string();
    // Two bytes are fewer than the four-byte tag that opens a font file, so the check must cope
    // with a short file.
    std::ofstream(tiny) << "ab";

    FontConfig config;
    config.regular = {{{junk, tiny, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}}};
    config.bold.clear();
    TextEngine engine(config);
    EXPECT_EQ(engine.FaceCount(), 1);
    // Skipped candidates are not reported once a later one in the slot loads.
    EXPECT_TRUE(engine.LoadErrors().empty());
    EXPECT_EQ(LayOut(engine, "Gold", TextStyle{}).MissingGlyphs(), 0);

    config.regular = {{{junk, tiny}}};
    TextEngine broken(config);
    EXPECT_FALSE(broken.HasFonts());
    EXPECT_TRUE(Mentions(broken.LoadErrors(), junk + " (not a font file"));
    EXPECT_TRUE(Mentions(broken.LoadErrors(), tiny + " (not a font file"));
    // Only EXPECT checks come before this, so the files are removed even after one fails.
    std::remove(junk.c_str());
    std::remove(tiny.c_str());
}

TEST(TextEngine, BoldUsesTheBoldFaceAndFallsBackForCjk) {
    TextEngine& engine = SystemFonts();
    ASSERT_TRUE(engine.HasFonts());
    const TextEngine::Glyph regular = engine.Resolve(U'M', false);
    const TextEngine::Glyph bold = engine.Resolve(U'M', true);
    EXPECT_NE(regular.face, bold.face);
    EXPECT_GT(engine.Advance(bold), engine.Advance(regular));
    // The bold flag makes no difference for a character that falls back to the CJK face.
    EXPECT_EQ(engine.Resolve(U'级', true).face, engine.Resolve(U'级', false).face);
}
