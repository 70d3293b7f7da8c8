// BeltTransit: the pieces a line's shredder makes while the line is off screen, carried to the
// container as entries instead of rigid bodies. Nobody sees that belt, and bodies tumbling on it and
// settling in the pile were most of an off-screen line's cost per physics step.
//
//   transit.Configure(0.8f, 64, 20);              // seconds on the belt, most on it, pieces a second
//   transit.Carry(piece, Time::TimeSinceStart());  // false: the belt was full and the piece fell off
//   transit.Deliver(now, [&](const Template& p) { container->ReceiveCarriedPiece(p); });
//   transit.Unload(now, [&](const Template& p, float done) { ... a body `done` of the way along ... });
//
// A piece arrives `seconds` after it was carried off, but no sooner than 1/rate after the one before:
// a cut rope's burst of pieces pours into the container over a while, as the bodies do. A belt
// holding `capacity` spills the next piece (on screen a crowded belt pushes pieces off, and they are
// destroyed). Cost: O(1) per piece; the ring is allocated by Configure only.
#pragma once

#include "platform/core/Scene.h"

#include <algorithm>
#include <cstddef>
#include <vector>

class BeltTransit {
public:
    // Empties the belt when a value changes; a capacity below 1 counts as 1, a rate of 0 or less as
    // no limit.
    void Configure(float seconds, int capacity, float rate);

    bool Carry(const Template& piece, double now);

    // Hands over every piece whose time has come, oldest first.
    template <class F> void Deliver(double now, F&& arrive) {
        while (count_ > 0 && ring_[head_].arrives <= now) {
            const Template* piece = ring_[head_].piece;
            Pop();
            arrive(*piece);
        }
    }

    // Hands over every piece still on its way with how far along it is (0..1), and empties the belt.
    template <class F> void Unload(double now, F&& place) {
        while (count_ > 0) {
            const Item item = ring_[head_];
            Pop();
            const float done = seconds_ > 0 ? static_cast<float>(1 - (item.arrives - now) / seconds_) : 1.f;
            place(*item.piece, std::clamp(done, 0.f, 1.f));
        }
    }

    int Count() const { return static_cast<int>(count_); }
    int Spilled() const { return spilled_; } // pieces that fell off a full belt, ever

private:
    struct Item {
        const Template* piece = nullptr; // the tube's template; templates live as long as the scene
        double arrives = 0;
    };
    void Pop() {
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }

    std::vector<Item> ring_;
    size_t head_ = 0, count_ = 0;
    float seconds_ = 0, gap_ = 0;
    double lastArrival_ = 0;
    int spilled_ = 0;
};
