// SellArea: the third station of a line, where workers carry products to registers and customers
// pay. Its upgrades set the open registers, the workers and customers and the workers' speed; while it
// is selected, every tap on the scene speeds all its characters up for a moment. It saves its upgrade
// state under "SA_{line}_{station}".
//
//   sellArea->Select();          // camera and panel, then the tap speed-up detection
//   sellArea->Deselect();        // speed-up off at once
#pragma once

#include "station/ProductionSegment.h"

#include <vector>

class CashRegisters;
class CostumersController;
class WorkersController;

class SellArea : public ProductionSegment {
public:
    // An absolute station state.
    class SellAreaUpgrade : public IUpgradeable::Upgrade {
    public:
        int WorkersCount = 0;
        int CostumersCount = 0;
        int CashRegistersCount = 0; // open registers, counted from the first
        float WorkersSpeed = 0;
    };

    static constexpr float SpeedUpDuration = 0.3f; // seconds of speed-up per tap

    CostumersController* costumersController = nullptr; // scene data
    WorkersController* workersController = nullptr;     // scene data
    CashRegisters* cashRegisters = nullptr;             // scene data
    std::vector<SellAreaUpgrade> upgrades; // handed over as baseUpgrades on creation (scene data)

    void OnCreate() override;
    void Activate() override;
    void Deactivate() override;
    void Select() override;
    void Deselect() override;
    void ApplyUpgrage(IUpgradeable::Upgrade& upgrade) override;

    void StartSpeedUpDetection();
    void StopSpeedUpDetection(); // the characters keep their speed-up state
    void ActivateSpeedUp();
    void DeactivateSpeedUp();
    bool IsDetectingSpeedUp() const;

    static constexpr std::string_view SavePrefix = "SA";
    std::string_view ReportName() const override { return "sell"; }
    void AddReportFields(nlohmann::json& line) const override;
    void AddTimelineColumns(std::vector<TimelineColumn>& out) const override; // then "sold"
    // Speeding up while products wait.
    PlayNeed Need() const override;
    bool VisitDone(int actions, const VisitLengths& lengths) const override;

protected:
    std::string_view KeyPrefix() const override { return SavePrefix; }

private:
    Routine SpeedUpDetection();
    RoutineHandle speedUpRoutine;
};
