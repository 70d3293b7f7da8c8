/*
 * Gathers a run's statistics, the player's currencies and the sections added by the level, offline
 * and windows reports into one JSON object, rounding times to three decimals.
 */
#include "app/Report.h"

#include "core/LevelReport.h"
#include "core/OfflineReport.h"
#include "economy/CurrencyController.h"
#include "ui/windows/WindowsReport.h"

#include <cmath>

namespace {
double Round3(double x) {
    return std::round(x * 1000) / 1000;
}
} // namespace

nlohmann::json BuildReport(const RunStats& s) {
    nlohmann::json j;
    j["frames"] = s.frames;
    j["seconds"] = Round3(s.seconds);
    CurrencyController* cc = CurrencyController::Instance;
    // Without a currency controller the field is still written, as 0.
    j["gold"] = cc ? cc->Gold.Amount : 0;
    j["gems"] = cc ? cc->Gems.Amount : 0;
    j["frame_ms"] = {{"p50", Round3(s.frameMs.Percentile(0.5))}, {"p99", Round3(s.frameMs.Percentile(0.99))}};
    // Simulated over real seconds, to one decimal: 60 s played in 8 s gives 7.5.
    j["sim_speed"] = s.wallSeconds > 0 ? std::round(s.seconds / s.wallSeconds * 10) / 10 : 0;
    j["startup_ms"] = Round3(s.startupMs);
    j["focus_loss_ms"] = {{"p50", Round3(s.focusLossMs.Percentile(0.5))},
                          {"max", Round3(s.focusLossMs.Max())}};
    j["draw_calls"] = s.drawCalls;
    j["triangles"] = s.triangles;
    j["bodies_awake"] = s.bodiesAwake;
    j["bodies_total"] = s.bodiesTotal;
    // Negative means the run had no bot, and the key is left out.
    if (s.botActions >= 0) j["bot_actions"] = s.botActions;
    AddLevelReport(j);
    AddOfflineReport(j);
    AddWindowsReport(j);
    return j;
}
