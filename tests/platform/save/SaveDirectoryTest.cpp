/*
 * Checks how the save directory is picked and created. Choose gets the environment values as
 * arguments, so its rules are tested from a table; Resolve reads the real environment, which the
 * fixture saves and restores around each test.
 */
#include "platform/save/SaveDirectory.h"

#include "SaveTestFiles.h"

#include <cstdlib>
#include <optional>

using namespace savetest;

TEST(SaveDirectory, ChoosesOverrideThenXdgThenHome) {
    struct Case {
        const char* overrideDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An override is taken as it stands, even a relative one, without the application name. An
    // empty or relative XDG path counts as unset, and without a home the current directory is the
    // last resort.
    const Case cases[] = {
        {"/o", "/x", "/h", "/o"},
        {"rel/dir", "/x", "/h", "rel/dir"},
        {"", "/x", "/h", "/x/jellyline"},
        {"", nullptr, "/h", "/h/.local/share/jellyline"},
        {"", "", "/h", "/h/.local/share/jellyline"},
        {"", "relative", "/h", "/h/.local/share/jellyline"},
        {"", nullptr, nullptr, "./jellyline"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveDirectory::Choose("jellyline", c.overrideDir, c.xdg, c.home), fs::path(c.expected))
            << c.overrideDir << " | " << (c.xdg ? c.xdg : "unset") << " | " << (c.home ? c.home : "unset");
}

class SaveDirectoryTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Copied into a string because a later setenv may invalidate the pointer from getenv.
        if (const char* v = std::getenv("XDG_DATA_HOME")) savedXdg = v;
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a variable that was unset before must
        // be unset again, not left empty.
        if (savedXdg)
            setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        TempDirTest::TearDown();
    }
    std::optional<std::string> savedXdg;
};

TEST_F(SaveDirectoryTest, ResolveReadsTheEnvironmentAndCreatesTheDirectory) {
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    const fs::path resolved = SaveDirectory::Resolve("jellyline");
    EXPECT_EQ(resolved, dir / "data" / "jellyline");
    EXPECT_TRUE(fs::is_directory(resolved));

    // XDG_DATA_HOME is still set here, so this also shows the override winning, and both missing
    // levels being created.
    const fs::path chosen = SaveDirectory::Resolve("jellyline", dir / "a" / "b");
    EXPECT_EQ(chosen, dir / "a" / "b");
    EXPECT_TRUE(fs::is_directory(chosen));
    EXPECT_EQ(SaveDirectory::SaveFile(chosen), dir / "a" / "b" / "save.db");
    EXPECT_EQ(SaveDirectory::PrefsFile(chosen), dir / "a" / "b" / "prefs.db");
}
