/*
 * Writes the current line's place and the level's line count into a caption, polling the level
 * controller on each update.
 */
#include "ui/windows/LineIndicator.h"

#include "core/Level.h"
#include "core/LevelController.h"
#include "platform/ui/Text.h"
#include "util/Texts.h"

#include <string>

void LineIndicator::Update() {
    const LevelController* controller = LevelController::Instance;
    if (!text || !controller || !controller->currentLevel) return;
    const int line = controller->currentProductionLineIndex;
    const int count = static_cast<int>(controller->currentLevel->ProductionLines.size());
    // Both remembered values start at -1, which a line count cannot be, so the first update with a
    // level writes the text. Index 1 of 5 lines passes "2" and "5".
    if (line == shownLine && count == shownCount) return;
    shownLine = line, shownCount = count;
    text->SetText(Texts::Format("line_of", std::to_string(line + 1), std::to_string(count)));
}
