// OfflineEarnings: pays for the time the game was away, on the two occasions it can tell: the start
// on a save that holds its time, and focus regained after a loss. The level controller's focus-loss
// save carries the wall-clock time (WallClock, UTC seconds) in its own commit; a payment credits the
// gold and advances that time in one commit too, so a kill never pays twice or loses a payment.
//
//   away < MinAwaySeconds, a new save, a save from before this, the tutorial:   nothing
//   a clock that went back:                                                      nothing; the time is reset
//   otherwise, per line: UnattendedRate × min(away, cap) × rateFactor
//
//   OfflineEarnings::OnReturn.Subscribe([](const OfflineEarnings::Payment& p) { ... });  // the window
//
// It also keeps, per line, what the shredder made while the automatic saw ran (SawSample), saved
// beside the time, so that a start knows each machine's real output. In-run time away does not count
// the frames the game still ran meanwhile (a desktop window keeps running behind others).
// Cost: per frame O(lines); a payment is one save.
#pragma once

#include "core/UnattendedRate.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class ProductionLine;

class OfflineEarnings : public Component {
public:
    static inline OfflineEarnings* Instance = nullptr;
    static constexpr int64_t MinAwaySeconds = 60;
    static constexpr const char* SavedAtKey = "SavedAtUtc"; // uint64, UTC seconds of the last commit

    double capSeconds = 3 * 3600.0; // scene data ("offline.capHours")
    double rateFactor = 1;          // scene data ("offline.rateFactor")

    struct LinePayment {
        int lineId = 0;
        LineRate rate;
        uint64_t gold = 0;
    };
    struct Payment {
        int64_t awaySeconds = 0; // measured
        int64_t paidSeconds = 0; // min(away, cap)
        bool capped = false;
        uint64_t gold = 0;
        std::vector<LinePayment> lines; // every bought line
        bool AnyLineRuns() const;
    };
    // After a payment is committed, also one of 0 gold (then no bought line runs by itself).
    static inline Event<const Payment&> OnReturn;

    const std::optional<Payment>& LastPayment() const { return last; }
    int Payments() const { return payments; }
    uint64_t GoldPaid() const { return goldPaid; } // every payment of the run
    // The rate each bought line would be paid at now.
    std::vector<LinePayment> CurrentRates() const;

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void OnFocusLost() override;
    void OnFocusGained() override;

private:
    // `sinceSave`: wall seconds since the last commit; `ran`: the seconds the game ran meanwhile.
    void Return(int64_t sinceSave, double ran);
    Payment PaymentFor(int64_t awaySeconds) const;
    void WriteState();
    void LoadSamples();
    void ForgetSamples();
    void Sample(const ProductionLine& line);
    const std::vector<ProductionLine*>* Lines() const;

    int64_t savedAt = 0; // the time of the last commit, 0: none yet
    bool started = false;
    bool away = false;                // lost focus and not back yet
    double ranWhileAway = 0;          // seconds of frames since the loss
    std::map<int, SawSample> samples; // by line id
    std::map<int, int> spawnedSeen;   // the shredder's count at the last sample, by line id
    std::optional<Payment> last;
    int payments = 0;
    uint64_t goldPaid = 0;
    Connection saving, switching;
};
