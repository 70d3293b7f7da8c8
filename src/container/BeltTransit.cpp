/*
 * Keeps the pieces in a ring sorted by arrival time, so Deliver can stop at the first one not yet
 * due.
 */
#include "container/BeltTransit.h"

void BeltTransit::Configure(float seconds, int capacity, float rate) {
    const size_t size = static_cast<size_t>(std::max(capacity, 1));
    seconds = std::max(seconds, 0.f);
    const float gap = rate > 0 ? 1 / rate : 0;
    if (size == ring_.size() && seconds == seconds_ && gap == gap_) return;
    ring_.assign(size, Item{});
    head_ = count_ = 0;
    seconds_ = seconds;
    gap_ = gap;
    lastArrival_ = 0;
}

bool BeltTransit::Carry(const Template& piece, double now) {
    if (count_ >= ring_.size()) {
        ++spilled_;
        return false;
    }
    // With 0.8 seconds and 20 pieces a second, two pieces carried off at 10.0 arrive at 10.8 and
    // 10.85.
    const double arrives = std::max(now + seconds_, lastArrival_ + gap_);
    lastArrival_ = arrives;
    ring_[(head_ + count_) % ring_.size()] = {&piece, arrives};
    ++count_;
    return true;
}
