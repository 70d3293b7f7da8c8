/*
 * Walks a transform round a loop of points as a routine that takes at most one step a frame.
 */
#include "tube/PointPath.h"

#include "platform/core/Time.h"

#include <algorithm>

Routine TravelPoints(Transform& moved, const std::vector<Transform*>& points, const float& speed, int& index,
                     float delay) {
    if (delay > 0) co_await WaitSeconds{delay};
    index = std::clamp(index, 0, int(points.size()) - 1);
    moved.SetPosition(points[size_t(index)]->Position());
    for (;;) {
        // Arrival uses up the frame without moving; the next step heads on.
        if (StepTowards(moved, points[size_t(index)]->Position(), speed, Time::DeltaTime(), 0.001f))
            index = (index + 1) % int(points.size());
        co_await NextFrame{};
    }
}
