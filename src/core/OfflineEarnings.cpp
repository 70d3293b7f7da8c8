/*
 * Measures how long the game was away and credits gold for it, using rates built from per-line
 * samples of the saw's output. Update takes the samples, WriteState stores them with the time when
 * the level controller saves, and Return turns the elapsed time into a Payment. savedAt ties these
 * together: time away is counted from the last save rather than from the focus loss. The first
 * Update loads the samples before its Return, since the rates read them.
 */
#include "core/OfflineEarnings.h"

#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "economy/CurrencyController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/save/SaveStore.h"
#include "tube/AutoSaw.h"
#include "tube/Shredder.h"
#include "tube/TubesMachine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

std::string SampleKey(int lineId) {
    return "OfflineSaw_" + std::to_string(lineId);
}

// Gold for `seconds` at `perSecond`, saturating instead of wrapping.
uint64_t GoldFor(double perSecond, double seconds) {
    const double gold = std::floor(perSecond * seconds);
    // Written as a negation so that NaN also gives 0.
    if (!(gold > 0)) return 0;
    // The literal rounds to 2^64 as a double, and converting a value that large to uint64_t is
    // undefined, so it is caught before the cast.
    if (gold >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(gold);
}

} // namespace

bool OfflineEarnings::Payment::AnyLineRuns() const {
    return std::any_of(lines.begin(), lines.end(), [](const LinePayment& l) { return l.rate.RunsAlone(); });
}

void OfflineEarnings::OnCreate() {
    Instance = this;
    savedAt = static_cast<int64_t>(
        std::min<uint64_t>(SaveStore::Load(SavedAtKey, uint64_t{0}), std::numeric_limits<int64_t>::max()));
    saving = LevelController::OnSaving.Subscribe([this] { WriteState(); });
    // The old level's saw samples would be read as the new level's lines of the same id.
    switching = LevelController::OnLevelSwitching.Subscribe([this] { ForgetSamples(); });
}

void OfflineEarnings::OnDestroy() {
    // The callbacks capture this, so they must be gone before the object is.
    saving.Disconnect();
    switching.Disconnect();
    if (Instance == this) Instance = nullptr;
}

const std::vector<ProductionLine*>* OfflineEarnings::Lines() const {
    const LevelController* lc = LevelController::Instance;
    return lc && lc->currentLevel ? &lc->currentLevel->ProductionLines : nullptr;
}

void OfflineEarnings::Update() {
    if (!started) { // the level controller loaded the lines before the first frame
        started = true;
        LoadSamples();
        Return(WallClock::Now() - savedAt, 0);
    }
    if (away) ranWhileAway += Time::UnscaledDeltaTime();
    if (const std::vector<ProductionLine*>* lines = Lines())
        for (const ProductionLine* line : *lines)
            if (line) Sample(*line);
}

void OfflineEarnings::OnFocusLost() {
    away = true;
    ranWhileAway = 0;
}

void OfflineEarnings::OnFocusGained() {
    if (!away || !started) return; // only a return after a loss is time away
    away = false;
    Return(WallClock::Now() - savedAt, ranWhileAway);
}

std::vector<OfflineEarnings::LinePayment> OfflineEarnings::CurrentRates() const {
    std::vector<LinePayment> rates;
    if (const std::vector<ProductionLine*>* lines = Lines())
        for (const ProductionLine* line : *lines) {
            if (!line || !line->IsBought) continue;
            const auto s = samples.find(line->Id());
            rates.push_back(
                {line->Id(), UnattendedRate(*line, s == samples.end() ? nullptr : &s->second), 0});
        }
    return rates;
}

void OfflineEarnings::Return(int64_t sinceSave, double ran) {
    LevelController* lc = LevelController::Instance;
    CurrencyController* cc = CurrencyController::Instance;
    if (!lc || !cc) return;
    if (lc->IsTutorialRunning() || (!lc->IsTutorialFinished && lc->isTutorialAllowed)) return; // nothing kept
    if (savedAt <= 0) return; // a new save, or one from before the time was kept
    if (sinceSave < 0) {
        Log::Warning("offline: the clock is ", -sinceSave, " s behind the last save; ",
                     "nothing paid, the saved time starts again from now");
        lc->Save();
        return;
    }
    // Frames run during the absence are taken off: 100 s since the save with 30.4 s run leaves 70,
    // which is long enough to pay, while 45 s run leaves 55, below the minimum. The floor at 0
    // covers frame time that adds up to more than the wall clock's whole seconds.
    const int64_t awaySeconds = std::max<int64_t>(0, sinceSave - static_cast<int64_t>(std::llround(ran)));
    if (awaySeconds < MinAwaySeconds) return;
    if (lc->moveOnFromCompleteLevel && lc->IsLevelComplete()) {
        // Only the level's reward crosses to the next one: gold paid here would be gone at tap to play.
        Log::Info("offline: away ", awaySeconds, " s from a complete level: nothing paid");
        lc->Save();
        return;
    }
    last = PaymentFor(awaySeconds);
    if (last->gold > 0) cc->Gold.Add(last->gold); // no counting views for nothing
    lc->Save();                                   // the gold and the new time, one commit
    // Counted after the save and before the event, so a listener sees Payments and GoldPaid with
    // this payment included.
    ++payments;
    goldPaid += last->gold;
    Log::Info("offline: away ", last->awaySeconds, " s, paid for ", last->paidSeconds, " s: ", last->gold,
              " gold");
    OnReturn.Raise(*last);
}

OfflineEarnings::Payment OfflineEarnings::PaymentFor(int64_t awaySeconds) const {
    Payment p;
    p.awaySeconds = awaySeconds;
    // An absence of exactly the cap isn't capped: with a cap of 10800 s, 10800 is paid in full and
    // 20000 is paid as 10800.
    p.capped = static_cast<double>(awaySeconds) > capSeconds;
    p.paidSeconds = p.capped ? static_cast<int64_t>(capSeconds) : awaySeconds;
    p.lines = CurrentRates();
    constexpr uint64_t most = std::numeric_limits<uint64_t>::max();
    for (LinePayment& l : p.lines) {
        // Rounded down per line, so the total equals the sum of the line amounts: two lines at
        // 0.33 gold per second over 61 s, with a factor of 1, give 20 each and 40 together.
        l.gold = GoldFor(l.rate.goldPerSecond * rateFactor, static_cast<double>(p.paidSeconds));
        p.gold = p.gold > most - l.gold ? most : p.gold + l.gold;
    }
    return p;
}

void OfflineEarnings::WriteState() {
    savedAt = WallClock::Now();
    SaveStore::Save(SavedAtKey, static_cast<uint64_t>(std::max<int64_t>(savedAt, 0)));
    // Pieces and seconds are stored as whole tenths, as the list holds integers: 12.34 s becomes
    // 123 and loads as 12.3.
    for (const auto& [id, s] : samples)
        if (s.tubesIndex >= 0)
            SaveStore::Save(SampleKey(id), SaveIntList{s.tubesIndex, s.pinsPulled,
                                                       static_cast<int32_t>(std::lround(s.pieces * 10)),
                                                       static_cast<int32_t>(std::lround(s.seconds * 10))});
}

void OfflineEarnings::ForgetSamples() {
    // The keys are rebuilt from the ids in samples, so they must be removed before the map is
    // cleared.
    for (const auto& [id, s] : samples)
        SaveStore::Remove(SampleKey(id));
    samples.clear();
    spawnedSeen.clear();
}

void OfflineEarnings::LoadSamples() {
    const std::vector<ProductionLine*>* lines = Lines();
    if (!lines) return;
    for (const ProductionLine* line : *lines) {
        if (!line) continue;
        const std::string key = SampleKey(line->Id());
        const SaveIntList v = SaveStore::Load(key, SaveIntList{});
        if (v.empty()) continue;
        // The size is tested first, as the later tests read v[3]. Its limit, in tenths, is twice
        // MaxSeconds; Sample halves anything above MaxSeconds, so a normal value stays below it.
        if (v.size() != 4 || *std::min_element(v.begin(), v.end()) < 0 ||
            v[3] > static_cast<int32_t>(SawSample::MaxSeconds * 20)) {
            Log::Warning(key, ": not a saw sample (expected 4 numbers >= 0); measured again");
            continue;
        }
        samples[line->Id()] = {v[0], v[1], v[2] / 10.0, v[3] / 10.0};
    }
}

void OfflineEarnings::Sample(const ProductionLine& line) {
    const TubesMachine* m = line.tubesMachine();
    const int id = line.Id();
    if (!line.IsBought || !m || !m->autoSaw || !m->autoSaw->IsReady() || !m->shredder) {
        // Dropping the last count keeps pieces made while the saw is off out of the sample when it
        // resumes; the sample itself is kept.
        spawnedSeen.erase(id);
        return;
    }
    SawSample& s = samples[id];
    if (!SampleFits(line, s)) {
        s = {m->currentUpgradeIndex, m->PinsPulled(), 0, 0};
        spawnedSeen.erase(id);
    }
    const int count = m->shredder->SpawnedCount();
    // The first frame after a reset sets the baseline: counts of 40, then 43, add 3 pieces and one
    // frame's time. A count that fell adds 0 rather than a negative amount.
    if (const auto seen = spawnedSeen.find(id); seen != spawnedSeen.end()) {
        s.pieces += std::max(0, count - seen->second);
        s.seconds += Time::DeltaTime();
    }
    spawnedSeen[id] = count;
    if (s.seconds > SawSample::MaxSeconds) { // the recent output weighs more than the old
        // Halving both keeps the ratio of pieces to seconds.
        s.pieces /= 2;
        s.seconds /= 2;
    }
}
