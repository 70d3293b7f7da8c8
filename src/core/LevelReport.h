// LevelReport: the level's part of the end-of-run report — bought lines, the selected line, whether
// the tutorial is finished, each line's stations (upgrade index, progress, level) and the haptic
// pulses per preset.
//
//   nlohmann::json report = BuildReport(stats);
//   AddLevelReport(report, level, selectedLine);    // merges into report["lines"][i] by position
//
// Cost: O(lines); once per run.
#pragma once

#include <nlohmann/json.hpp>

class Level;

// Writes "lines_bought", "selected_line", "haptics", and per line "id", "bought", "fully_upgraded",
// "stations", "tubes_torn", "pieces_spawned", "pins_pulled", "belt_spilled" (pieces a full belt of
// the line off screen dropped), "products_sold", "gold_earned", "workers"
// and "customers", and "products_sold" of all lines, into the report, keeping fields others put into
// the same line objects. Without a level the line fields are left empty lists.
void AddLevelReport(nlohmann::json& report, const Level* level, int selectedLine = -1);
// The same for the running level: LevelController::Instance's level and selected line, plus
// "tutorial_finished" and "tutorial_step" (the step the first-run tutorial is at, or ended at, in
// this run; 0 when none ran); without a controller, the current scene's Level and no selected line (-1).
void AddLevelReport(nlohmann::json& report);
