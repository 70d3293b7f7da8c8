// scripts/check, run on small trees: it passes a clean one and names each fault in a broken one.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Creates the folders on the way and replaces a file that is already there. The stream is a
// temporary, closed before the function returns, so the script sees the whole text.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(CheckScript, PassesACleanTreeAndNamesEachFault) {
    struct Case {
        const char* what;
        const char* file; // added to a clean tree
        const char* text;
        const char* named; // in the output; null: the tree passes
    };
    // The expected text is searched for inside the output, not compared with all of it. A number
    // after the path is the line of the offending include: in Down.cpp the first include is
    // allowed and the second is not, hence ":2".
    const Case cases[] = {
        {"a clean tree", "src/station/Ok.h", "#pragma once\n#include \"platform/core/Scene.h\"\n", nullptr},
        {"a folder including one below it", "src/core/Up.cpp", "#include \"station/ProductionSegment.h\"\n",
         nullptr},
        {"a folder including one above it", "src/station/Down.cpp",
         "#include \"platform/core/Scene.h\"\n#include \"core/ProductionLine.h\"\n",
         "src/station/Down.cpp:2: includes \"core/ProductionLine.h\""},
        {"a station including another station", "src/sell/Peer.cpp", "#include \"container/Container.h\"\n",
         "src/sell/Peer.cpp:1: includes \"container/Container.h\""},
        {"the widgets including a window", "src/ui/widgets/W.cpp", "#include \"ui/windows/HUD.h\"\n",
         "src/ui/widgets/W.cpp:1"},
        {"a station including a view", "src/tube/View.cpp", "#include \"ui/widgets/ProgressBar.h\"\n",
         "src/tube/View.cpp:1"},
        {"a game folder outside the order", "src/extra/X.h", "#pragma once\n", "src/extra/X.h"},
        {"the engine including a game header", "src/platform/core/Bad.h",
         "#pragma once\n#include \"line/Building.h\"\n", "src/platform/core/Bad.h:2"},
        {"the engine including by a relative path", "src/platform/core/Rel.h",
         "#pragma once\n#include \"Scene.h\"\n", "src/platform/core/Rel.h:2"},
        {"a file clang-format would change", "app/Messy.cpp", "int  f( ){return 1;}\n", "app/Messy.cpp"},
    };
    const fs::path base = fs::temp_directory_path() / ("jl-check-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so the file of the case before cannot cause a
        // failure.
        fs::remove_all(base);
        fs::create_directories(base);
        // Gives the small tree the project's own style, by which the badly spaced file is judged.
        fs::copy_file(fs::path(JL_SOURCE_DIR) / ".clang-format", base / ".clang-format");
        // Time.h is not created, yet the clean tree must pass: the include is judged by its path
        // alone.
        Write(base / "src/platform/core/Scene.h", "#pragma once\n#include \"platform/core/Time.h\"\n");
        Write(base / c.file, c.text);
        const fs::path out = base / "out.txt";
        // Both output streams go to one file, as a fault may be named on either.
        const std::string cmd = std::string(JL_SOURCE_DIR) + "/scripts/check '" + base.string() + "' > '" +
                                out.string() + "' 2>&1";
        // The value is a status whose encoding depends on the platform, so it is only compared
        // with zero.
        const int rc = std::system(cmd.c_str());
        std::stringstream text;
        text << std::ifstream(out).rdbuf();
        if (!c.named) {
            EXPECT_EQ(rc, 0) << text.str();
        } else {
            EXPECT_NE(rc, 0);
            EXPECT_NE(text.str().find(c.named), std::string::npos) << text.str();
        }
    }
    fs::remove_all(base);
}

} // namespace
