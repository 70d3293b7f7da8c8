#include "station/IUpgradeable.h"

#include "station/Money.h"

#include <algorithm>

uint64_t IUpgradeable::Upgrade::PriceFinal() const {
    return Money::Truncate(price.y);
}

uint64_t IUpgradeable::Upgrade::AdditionalIncomeFinal() const {
    return Money::Truncate(additionalIncome.y);
}

bool IUpgradeable::Upgrade::IncrementProgress() {
    currentProgress++;
    return currentProgress >= targetProgress;
}

// A target of 0 divides 0 by 0; the NaN comes out as 0 (valid data has targets of 1 or more).
uint64_t IUpgradeable::Upgrade::Interpolated(const glm::vec2& range) const {
    const float p = static_cast<float>(std::clamp(currentProgress, 0, std::max(targetProgress, 0)));
    float t = p / static_cast<float>(targetProgress);
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    return Money::Truncate(range.x + (range.y - range.x) * t);
}
