// WindowsReport: the windows' part of the end-of-run report.
//
//   AddWindowsReport(report);   // "windows_open": ["HUD"], "leaderboard_rank": 431 (null: none yet)
//
// "windows_open" lists, by object name in scene order, every open window plus the tutorial overlay
// and its popup while they show. Cost: one walk over the scene's objects; once per run.
#pragma once

#include <nlohmann/json.hpp>

void AddWindowsReport(nlohmann::json& report);
