/*
 * Merges the state of a level and its production lines into a JSON report that other code also
 * writes to. The one-argument form finds the level, through the controller or else by searching
 * the scene, and hands it to the three-argument form, which walks the lines and then adds the
 * haptic, vault and sound counts. A line's position in the level is its position in the report, so
 * fields put there earlier survive.
 */
#include "core/LevelReport.h"

#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "economy/MoneyVault.h"
#include "effects/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "station/ProductionSegment.h"

#include <string>

namespace {

nlohmann::json StationReport(const ProductionSegment* s) {
    // A station without a current upgrade reports progress 0, and a fully upgraded one takes its
    // level from GetLastUpgradeLevel.
    const IUpgradeable::Upgrade* next = s->CurrentUpgrade();
    const bool full = s->IsFullyUpgraded();
    return {{"upgrade_index", s->currentUpgradeIndex},
            {"progress", next ? next->CurrentProgress() : 0},
            {"level", full ? s->GetLastUpgradeLevel() : s->GetCurrentUpgradeLevel()}};
}

// Pads the array with empty objects up to index i: with one entry and i = 3, three are pushed and
// slot 3 is returned. The reference holds until the array grows again, so fetch it anew per line.
nlohmann::json& LineSlot(nlohmann::json& lines, size_t i) {
    while (lines.size() <= i)
        lines.push_back(nlohmann::json::object());
    if (!lines[i].is_object()) lines[i] = nlohmann::json::object();
    return lines[i];
}

} // namespace

void AddLevelReport(nlohmann::json& report, const Level* level, int selectedLine) {
    nlohmann::json bought = nlohmann::json::array();
    if (level)
        for (int32_t id : level->boughtProductionLines)
            bought.push_back(id);
    report["lines_bought"] = bought;
    report["selected_line"] = selectedLine;

    nlohmann::json& lines = report["lines"];
    if (!lines.is_array()) lines = nlohmann::json::array();
    int64_t productsSold = 0;
    if (level)
        for (size_t i = 0; i < level->ProductionLines.size(); ++i) {
            const ProductionLine* line = level->ProductionLines[i];
            // A null line is skipped but still uses up its index, so the lines after it keep their
            // positions.
            if (!line) continue;
            nlohmann::json& slot = LineSlot(lines, i);
            slot["id"] = line->Id();
            slot["bought"] = line->IsBought;
            slot["fully_upgraded"] = line->IsFullyUpgraded();
            nlohmann::json stations = nlohmann::json::object();
            for (const ProductionSegment* s : line->Stations()) {
                stations[std::string(s->ReportName())] = StationReport(s);
                s->AddReportFields(slot);
            }
            slot["stations"] = stations;
            slot["belt_spilled"] = line->Transit().Spilled();
            // Read after the stations' AddReportFields calls, which write into the same slot; a
            // line without this field counts as 0.
            productsSold += slot.value("products_sold", int64_t{0});
        }

    report["products_sold"] = productsSold;

    nlohmann::json haptics = nlohmann::json::object();
    for (HapticPreset p : Haptics::AllPresets)
        haptics[std::string(Haptics::PresetName(p))] = Haptics::PulseCount(p);
    report["haptics"] = haptics;
    report["vault_coins"] = MoneyVault::Instance ? MoneyVault::Instance->CurrentAmount : 0;

    nlohmann::json sounds = nlohmann::json::object(), dropped = nlohmann::json::object();
    for (GameSound s : GameSounds::All) {
        sounds[std::string(GameSounds::Name(s))] = Audio::PlayCount(GameSounds::Id(s));
        dropped[std::string(GameSounds::Name(s))] = Audio::DroppedCount(GameSounds::Id(s));
    }
    report["sounds"] = sounds;
    report["sounds_dropped"] = dropped;
}

void AddLevelReport(nlohmann::json& report) {
    // With a controller, its level is used even when null: no line is added, level_id is 0 and the
    // scene isn't searched. Without one, the tutorial and level number fields aren't written.
    if (const LevelController* controller = LevelController::Instance) {
        AddLevelReport(report, controller->currentLevel, controller->currentProductionLineIndex);
        report["tutorial_finished"] = controller->IsTutorialFinished;
        report["level_number"] = controller->levelNumber;
        report["level_id"] = controller->currentLevel ? controller->currentLevel->id : 0;
        report["tutorial_step"] = controller->tutorialStep;
        return;
    }
    const Scene* scene = Scene::Current();
    AddLevelReport(report, scene ? scene->FindObjectOfType<Level>(/*includeInactive=*/true) : nullptr);
}
