// The real binary, headless, with --preset maxed: the level it loads is the whole level at its end,
// built by the game's own load path, and the player's own save directory is never touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Sandbox {
    fs::path root = fs::temp_directory_path() / ("jl_maxed_" + std::to_string(::getpid()));
    fs::path home = root / "home", xdg = root / "xdg", tmp = root / "tmp";
    Sandbox() {
        fs::remove_all(root);
        for (const fs::path& p : {home, xdg, tmp})
            fs::create_directories(p);
    }
    ~Sandbox() { fs::remove_all(root); }

    // Runs the binary with HOME, XDG_DATA_HOME and TMPDIR inside the sandbox; gives the exit code.
    int Run(const std::string& args, Json* report = nullptr) const {
        const fs::path out = root / "report.json";
        fs::remove(out);
        const std::string cmd = "HOME='" + home.string() + "' XDG_DATA_HOME='" + xdg.string() + "' TMPDIR='" +
                                tmp.string() + "' " + JL_BINARY + " --headless --frames 2 --report '" +
                                out.string() + "' " + args + " 2>'" + (root / "log.txt").string() + "'";
        const int rc = WEXITSTATUS(std::system(cmd.c_str()));
        if (report) {
            std::ifstream in(out);
            *report = Json::parse(in, nullptr, false);
        }
        return rc;
    }
    std::string Log() const {
        std::ifstream in(root / "log.txt");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

// Every line bought, each station at the last entry of its list and each container holding what its
// last upgrade allows, all from the level file.
void ExpectMaxed(const Json& r) {
    std::ifstream in(fs::path(JL_SOURCE_DIR) / "data" / "level.json");
    const Json level = Json::parse(in);
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ(r["lines"].size(), level["lines"].size());
    EXPECT_EQ(r["lines_bought"].size(), level["lines"].size());
    EXPECT_EQ(r.value("tutorial_finished", false), true);
    for (size_t i = 0; i < level["lines"].size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const Json& data = level["lines"][i];
        const Json& line = r["lines"][i];
        EXPECT_TRUE(line.value("bought", false));
        EXPECT_TRUE(line.value("fully_upgraded", false));
        for (auto [station, name] : {std::pair{"tubes", "tubesMachine"}, std::pair{"container", "container"},
                                     std::pair{"sell", "sellArea"}})
            EXPECT_EQ(line["stations"][station]["upgrade_index"], data[name]["upgrades"].size() - 1)
                << station;
        const Json& last = data["container"]["upgrades"].back();
        const Json& backpack = data["container"]["backpack"];
        EXPECT_EQ(line["container_pieces"], last["maxPiecesCount"]);
        EXPECT_EQ(line["container_sellables"], backpack["widthCount"].get<int>() *
                                                   last["backpackRowsCount"].get<int>() *
                                                   backpack["depthCount"].get<int>());
    }
}

TEST(MaxedPreset, LoadsTheWholeLevelInATemporaryDirectoryAndLeavesThePlayersOwnAlone) {
    Sandbox box;
    Json r;
    ASSERT_EQ(box.Run("--preset maxed", &r), 0) << box.Log();
    ExpectMaxed(r);
    EXPECT_EQ(box.Log().find("[error]"), std::string::npos) << box.Log();
    EXPECT_EQ(box.Log().find("[warning]"), std::string::npos) << box.Log();
    EXPECT_FALSE(fs::exists(box.xdg / "jellyline"));
    EXPECT_FALSE(fs::exists(box.home / ".local"));
    EXPECT_TRUE(fs::is_empty(box.tmp)) << "the temporary save directory outlived the run";
}

// With --save-dir the preset is a real save there: a later run without the option loads it.
TEST(MaxedPreset, WrittenToAGivenSaveDirLoadsAgainWithoutTheOption) {
    Sandbox box;
    const fs::path dir = box.root / "saves";
    ASSERT_EQ(box.Run("--preset maxed --save-dir '" + dir.string() + "'"), 0) << box.Log();
    Json r;
    ASSERT_EQ(box.Run("--save-dir '" + dir.string() + "'", &r), 0) << box.Log();
    ExpectMaxed(r);
}

TEST(MaxedPreset, RefusesThePlayersOwnSaveDirAndKeepsItsProgress) {
    Sandbox box;
    const fs::path own = box.xdg / "jellyline";
    ASSERT_EQ(box.Run(""), 0) << box.Log(); // a new player's save
    ASSERT_TRUE(fs::exists(own / "save.db"));
    const auto before = fs::last_write_time(own / "save.db");
    const auto size = fs::file_size(own / "save.db");
    for (const fs::path& spelled : {own, own / "." / ""}) {
        EXPECT_EQ(box.Run("--preset maxed --save-dir '" + spelled.string() + "'"), 2) << spelled;
        EXPECT_NE(box.Log().find("player's own progress"), std::string::npos) << box.Log();
    }
    EXPECT_EQ(fs::last_write_time(own / "save.db"), before);
    EXPECT_EQ(fs::file_size(own / "save.db"), size);
    Json r;
    ASSERT_EQ(box.Run("", &r), 0);
    EXPECT_TRUE(r["lines_bought"].empty());
}

} // namespace
