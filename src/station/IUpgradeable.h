// IUpgradeable: what a station offers to be upgraded in paid steps, and its upgrade record.
//
//   IUpgradeable::Upgrade u;  u.price = {100, 200};  u.targetProgress = 4;
//   u.SetProgress(1);  u.Price();        // 125: interpolated between price.x and price.y
//
// Prices and incomes are computed in 32-bit floats in the written order and truncated toward zero
// (the build compiles in ISO mode, where g++ contracts no multiply-add into a fused one).
// Cost: a few flops per call.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

class IUpgradeable {
public:
    // One upgrade of a station's list. Stations derive their own records, which add what the upgrade
    // puts into effect; a record is an absolute state, not an increment.
    class Upgrade {
    public:
        glm::vec2 price{0.f};            // step price at progress 0 (x) and at full progress (y)
        glm::vec2 additionalIncome{0.f}; // extra income per sale at progress 0 (x) and complete (y)
        int targetProgress = 1;          // paid steps that complete it; at least 1 in valid data
        std::string description;

        virtual ~Upgrade() = default;

        uint64_t Price() const { return Interpolated(price); }
        uint64_t PriceFinal() const;
        uint64_t AdditionalIncome() const { return Interpolated(additionalIncome); }
        uint64_t AdditionalIncomeFinal() const;

        int TargetProgress() const { return targetProgress; }
        int CurrentProgress() const { return currentProgress; }
        void SetProgress(int progress) { currentProgress = progress; }
        const std::string& Description() const { return description; }
        void SetDescription(std::string text) { description = std::move(text); }

        bool IsCompleted() const { return currentProgress >= targetProgress; }
        // Adds one paid step; true when that completes the upgrade.
        bool IncrementProgress();

    private:
        uint64_t Interpolated(const glm::vec2& range) const;
        int currentProgress = 0; // restored from the save store by the owning station
    };

    virtual ~IUpgradeable() = default;
    virtual int Id() const = 0;
    virtual Upgrade* CurrentUpgrade() const = 0;  // the upgrade being bought; none when fully upgraded
    virtual Upgrade* PreviousUpgrade() const = 0; // the last completed one, in force now
    virtual bool IsFullyUpgraded() const = 0;
    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual void TryToUpgrade() = 0;
};
