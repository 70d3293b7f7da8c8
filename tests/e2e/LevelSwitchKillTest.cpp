// The real binary, killed across the switch to the second level: at the switch's own commit or the
// one after it, the save holds the first level whole or the second one fresh, never a mix of both.
#include "platform/save/SaveStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the game with `args`, its log read line by line; SIGKILL at the announcement of the `nth`
// commit after the switch's log line. True when it was killed there.
bool RunAndKillAtSwitch(const std::vector<std::string>& args, int nth) {
    int out[2];
    if (pipe(out) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    FILE* log = fdopen(out[0], "r");
    bool killed = false;
    int after = -1; // commits announced since the switch's line
    char line[4096];
    while (!killed && fgets(line, sizeof line, log)) {
        const std::string l = line;
        if (l.find("[info] Level 2:") != std::string::npos) after = 0;
        if (after >= 0 && l.find("SaveStore: committing") != std::string::npos && ++after == nth) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    fclose(log);
    int status = 0;
    waitpid(pid, &status, 0);
    return killed;
}

TEST(LevelSwitchKill, AKillAtTheSwitchLeavesOneLevelWhole) {
    const fs::path root = fs::temp_directory_path() / ("jl-e2e-switch-kill-" + std::to_string(getpid()));
    int crossed = 0;
    for (int nth : {1, 1, 1, 2, 2, 2}) {
        SCOPED_TRACE("killed at the switch's commit + " + std::to_string(nth - 1));
        fs::remove_all(root);
        const fs::path save = root / "save";
        const std::string preset = std::string(JL_BINARY) +
                                   " --headless --preset maxed --frames 1 --save-dir '" + save.string() +
                                   "' 2>/dev/null";
        ASSERT_EQ(std::system(preset.c_str()), 0);
        ASSERT_TRUE(SaveStore::Open(save / "save.db"));
        const int last = SaveStore::Load("SA_4_2", int32_t{0});
        SaveStore::Save("SA_4_2", last - 1);
        SaveStore::Save("GoldAmount", uint64_t{100'000'000});
        SaveStore::Save("prodLine", int32_t{4});
        SaveStore::Close();

        // A save every half second, so that there is a commit after the switch's.
        const fs::path script = root / "saves.jsonl";
        {
            FILE* f = fopen(script.c_str(), "w");
            for (int t = 1; t < 120; ++t)
                fprintf(f, "{\"t\":%.1f,\"type\":\"focus-lost\"}\n", t * 0.5);
            fclose(f);
        }
        ASSERT_TRUE(
            RunAndKillAtSwitch({JL_BINARY, "--headless", "--verbose", "--bot", "--dt", "0.02", "--seconds",
                                "60", "--save-dir", save.string(), "--input", script.string()},
                               nth));

        ASSERT_TRUE(SaveStore::Open(save / "save.db"));
        const int number = SaveStore::Load("LevelNumber", int32_t{1});
        const std::vector<int32_t> first = SaveStore::Load("PL_0", std::vector<int32_t>{});
        if (number == 1) {
            EXPECT_EQ(first.size(), 5u) << "the first level whole";
            EXPECT_GE(SaveStore::Load("SA_4_2", int32_t{-1}), last - 1);
            EXPECT_EQ(SaveStore::Load("TM_3_0", int32_t{-1}), SaveStore::Load("TM_0_0", int32_t{-2}));
            EXPECT_EQ(SaveStore::Load("currentLevelIndex", int32_t{0}), 0);
        } else {
            ++crossed;
            EXPECT_EQ(number, 2);
            EXPECT_TRUE(first.empty()) << "the first level's lines went with it";
            EXPECT_EQ(SaveStore::Load("currentLevelIndex", int32_t{-1}), 1);
            const std::vector<int32_t> bought = SaveStore::Load("PL_1", std::vector<int32_t>{});
            for (int line = 0; line < 6; ++line) {
                if (std::find(bought.begin(), bought.end(), line) != bought.end()) continue;
                EXPECT_EQ(SaveStore::Load("TM_" + std::to_string(line) + "_0", int32_t{-1}), -1)
                    << "line " << line << " is not bought in the second level";
            }
            EXPECT_LT(SaveStore::Load("GoldAmount", uint64_t{0}), 100'000'000u);
        }
        SaveStore::Close();
    }
    EXPECT_GT(crossed, 0) << "a kill after the switch's commit finds the second level";
    fs::remove_all(root);
}

} // namespace
