// A fresh start of everything process-wide, for every fixture before and after its test: the
// engine's state (EngineState) and the game's hooks and switches. Log lines reach stderr only with
// JL_TEST_LOG set (they are captured either way).
#pragma once

#include "core/LevelHudHooks.h"
#include "effects/VibrationController.h"
#include "line/LineHooks.h"
#include "line/UpgradeMode.h"
#include "platform/EngineState.h"
#include "platform/core/Log.h"
#include "ui/windows/HUD.h"

#include <cstdlib>

inline void ResetProcessState() {
    Log::SetQuiet(std::getenv("JL_TEST_LOG") == nullptr);
    EngineState::Reset();
    LineHooks::Reset();
    LevelHudHooks::Reset();
    UpgradeMode::UseAutoValues = false;
    HUD::OpenSettingsWindow = nullptr;
    VibrationController::DisplayVibroState = nullptr;
}
