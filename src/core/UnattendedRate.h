// UnattendedRate: what a line earns per second with nobody touching it, from its current upgrades
// and the quantities its stations run on. A line needs a finger without the automatic saw (no tube
// is cut) or the auto baker (nothing is baked); otherwise its slowest stage sets the pace:
//
//   pieces  the shredder's own output while the saw runs, as measured (SawSample); until a sample
//           of the current machine exists, the pace of the line's fake production (5 pieces a saw delay)
//   bakes   one per auto-baker cycle: the longer of its pulse and the container's merge, then its rest;
//           and no more than the pieces make (piecesPerSellable each)
//   sales   each worker's round trip from the pick point to its register at its speed, plus the pick-up
//           flight; and no more than the customers bring (their walk in and out at their speed)
//
//   SawSample sample = ...;                       // OfflineEarnings keeps one per line
//   LineRate r = UnattendedRate(*line, &sample);
//   uint64_t gold = uint64_t(r.goldPerSecond * seconds);
//
// Cost: O(workers + registers) per call.
#pragma once

#include <cstdint>

class ProductionLine;

// What a line's shredder made while its automatic saw ran, for one state of its tubes machine.
struct SawSample {
    int32_t tubesIndex = -1; // the machine's upgrade index the sample belongs to
    int32_t pinsPulled = 0;  // and its pulled pins (a pin holds its tube's torn parts)
    double pieces = 0;
    double seconds = 0;
    static constexpr double MinSeconds = 30;  // a few saw passes; shorter samples are not used
    static constexpr double MaxSeconds = 600; // older output counts half once a sample is this long
};

enum class LineStage { NotBought, NoSaw, NoBaker, NoSellers, Saw, Baker, Sellers };

struct LineRate {
    double piecesPerSecond = 0;
    double bakesPerSecond = 0; // what the auto baker could bake, pieces aside
    double salesPerSecond = 0; // what workers and customers could sell
    double productsPerSecond = 0;
    double goldPerSecond = 0;
    LineStage limit = LineStage::NotBought; // the stage that sets the pace, or why the line stands
    bool RunsAlone() const {
        return limit == LineStage::Saw || limit == LineStage::Baker || limit == LineStage::Sellers;
    }
};

// `sample` may be null or of another machine state; then the fake-production pace stands in.
LineRate UnattendedRate(const ProductionLine& line, const SawSample* sample);
// The machine state a sample is taken for; a sample of another state does not describe the line.
bool SampleFits(const ProductionLine& line, const SawSample& sample);
