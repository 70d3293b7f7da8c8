// For every fixture: a fresh start of everything process-wide before and after its test — the
// engine's state (EngineState) and the game's switches; log lines reach stderr only with
// JL_TEST_LOG set (they are captured either way) — and a fresh directory for its files.
#pragma once

#include "platform/EngineState.h"
#include "platform/core/Log.h"
#include "station/UpgradeMode.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

inline void ResetProcessState() {
    Log::SetQuiet(std::getenv("JL_TEST_LOG") == nullptr);
    EngineState::Reset();
    UpgradeMode::UseAutoValues = false;
}

// A fresh, empty directory named after the running test and the process; the fixture removes it.
inline std::filesystem::path FreshTestDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string("jl-") + info->test_suite_name() + "-" + info->name() + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
