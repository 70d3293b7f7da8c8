// The run report's time-away fields: offline_seconds, offline_gold and offline_paid_rate (the last
// payment: seconds paid for, gold, gold a second; 0 without one), offline_payments, offline_rate (gold
// a second the bought lines would be paid at now) and per line "unattended": its stages' rates
// (pieces, bakes, sales a second), gold a second and the limit (the stage that sets the pace, or why
// the line stands: not_bought, no_saw, no_baker, no_sellers, saw, baker, sellers).
#pragma once

#include <nlohmann/json.hpp>

// After AddLevelReport, whose "lines" it extends.
void AddOfflineReport(nlohmann::json& report);
// Total gold paid for time away since the run started (the timeline's column).
uint64_t OfflineGoldPaid();
