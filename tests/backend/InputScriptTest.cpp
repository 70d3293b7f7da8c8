/*
 * Checks how an input script becomes events and how a run consumes them. The loader turns one JSON
 * object per line into a ScriptEvent, or fails with a message naming source, line and field.
 * QueueScriptEvents is then called once per frame with the current time and a position that the
 * caller keeps between calls, and reports the focus changes that fell due. The last test covers
 * ReadInputFile, which decides what may be read at all.
 */
#include "backend/InputScript.h"
#include "platform/core/InputFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Binary mode writes the text byte for byte. The caller removes the file.
fs::path TempFile(const std::string& name, const std::string& text) {
    const fs::path p = fs::temp_directory_path() / ("jl_script_" + std::to_string(::getpid()) + "_" + name);
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

TEST(InputScript, ABadLineIsNamedByFileLineAndFieldWhateverTheWrongType) {
    struct Bad {
        const char* line;
        const char* field;
    };
    const std::string good = R"({"t":0.5,"type":"down","x":1,"y":1})";
    for (const Bad& b : {
             Bad{R"({"t":1,"type":3,"x":1,"y":1})", "\"type\""},
             Bad{R"({"t":1,"type":null,"x":1,"y":1})", "\"type\""},
             Bad{R"({"t":1,"type":"tap","x":1,"y":1})", "\"type\""},
             Bad{R"({"t":"1","type":"down","x":1,"y":1})", "\"t\""},
             Bad{R"({"t":-1,"type":"down","x":1,"y":1})", "\"t\""},
             Bad{R"({"t":1,"type":"down","x":[1],"y":1})", "\"x\""},
             Bad{R"({"t":1,"type":"down","x":1,"y":1e300})", "\"y\""},
             Bad{R"({"t":1,"type":"down","x":1,"y":1,"finger":"0"})", "\"finger\""},
             Bad{R"({"t":1,"type":"down","x":1,"y":1,"finger":-1})", "\"finger\""},
             Bad{R"({"t":1,"type":"down","x":1,"y":1,"finger":4294967296})", "\"finger\""},
             Bad{R"({"t":1,"type":"focus-gained"})", "\"away\""},
             Bad{R"({"t":1,"type":"focus-gained","away":-5})", "\"away\""},
             Bad{R"([1,2])", "expected one JSON object"},
         }) {
        SCOPED_TRACE(b.line);
        const fs::path file = TempFile("bad.jsonl", good + "\n" + b.line + "\n");
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(LoadInputScript(file, events, error));
        EXPECT_NE(error.find(file.string() + ":2: " + b.field), std::string::npos) << error;
        fs::remove(file);
    }
}

// Both numbers fit a double but not a float, whose largest value is about 3.4e38. The range in the
// message depends on the field: time starts at 0, a position may be negative. The text is parsed
// directly, so "s.jsonl" is only a label.
TEST(InputScript, ANumberTooLargeForTheGameSaysTheRange) {
    for (const auto& [line, message] : {
             std::pair{R"({"t":1e308,"type":"focus-lost"})",
                       R"(:1: "t": expected a number from 0 to 3.4e38)"},
             std::pair{R"({"t":1,"type":"up","x":-1e39,"y":0})",
                       R"(:1: "x": expected a number from -3.4e38 to 3.4e38)"},
         }) {
        SCOPED_TRACE(line);
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(ParseInputScript(line, "s.jsonl", events, error));
        EXPECT_EQ(error, std::string("s.jsonl") + message);
    }
}

TEST(InputScript, AFocusLossNeedsNoPositionAndIsReportedInItsFrame) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(
        "{\"t\":0.5,\"type\":\"focus-lost\"}\n{\"t\":0.2,\"type\":\"down\",\"x\":3,\"y\":4}\n", "script",
        events, error))
        << error;
    ASSERT_EQ(events.size(), 2u);
    // The loss at 0.5 is not due at 0.3, is due in the frame whose time equals its own, and must
    // not come back at 0.7. That works only while the same next is passed to every call.
    size_t next = 0;
    EXPECT_FALSE(QueueScriptEvents(events, next, 0.3).lost);
    EXPECT_TRUE(QueueScriptEvents(events, next, 0.5).lost);
    EXPECT_FALSE(QueueScriptEvents(events, next, 0.7).lost);
}

TEST(InputScript, FocusGainsInOneFrameAddTheirTimeAway) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript("{\"t\":1,\"type\":\"focus-gained\",\"away\":3600}\n"
                                 "{\"t\":1,\"type\":\"focus-gained\",\"away\":0.5}\n",
                                 "script", events, error))
        << error;
    size_t next = 0;
    EXPECT_FALSE(QueueScriptEvents(events, next, 0.5).gained);
    const ScriptFocus focus = QueueScriptEvents(events, next, 1);
    EXPECT_TRUE(focus.gained);
    EXPECT_FALSE(focus.lost);
    // Two gains at the same time are merged into one report: 3600 + 0.5 = 3600.5. Keeping only the
    // last would lose an hour.
    EXPECT_DOUBLE_EQ(focus.away, 3600.5);
}

TEST(InputFile, OnlyRegularFilesUnderTheLimitAreRead) {
    const fs::path dir = fs::temp_directory_path() / ("jl_inputfile_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path small = TempFile("ten.txt", "0123456789");
    struct Case {
        fs::path file;
        uintmax_t limit;
        const char* problem; // empty: read
    };
    // The limit is inclusive: ten bytes pass a limit of 10 and fail one of 9. A directory and a
    // device are refused for their kind, whatever the limit.
    for (const Case& c :
         {Case{small, 10, ""}, Case{small, 9, "larger than"}, Case{dir, 1 << 20, "not a regular file"},
          Case{"/dev/zero", 1 << 20, "not a regular file"},
          Case{dir / "missing", 1 << 20, "cannot be opened"}}) {
        SCOPED_TRACE(c.file.string() + " " + std::to_string(c.limit));
        std::string text, error;
        const bool read = ReadInputFile(c.file, text, error, c.limit);
        EXPECT_EQ(read, *c.problem == '\0') << error;
        if (read)
            EXPECT_EQ(text, "0123456789");
        else
            EXPECT_NE(error.find(c.file.string() + ": " + c.problem), std::string::npos) << error;
    }
    fs::remove(small);
    fs::remove_all(dir);
}

} // namespace
