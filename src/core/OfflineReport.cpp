/*
 * Writes the last offline payment and the current unattended rates into the report. Run it after
 * AddLevelReport, because the per-line rates are attached to the objects already in
 * report["lines"], matched by id. Without an OfflineEarnings instance the offline fields are 0.
 */
#include "core/OfflineReport.h"

#include "core/OfflineEarnings.h"

#include <cmath>

namespace {

const char* LimitName(LineStage s) {
    switch (s) {
    case LineStage::NotBought:
        return "not_bought";
    case LineStage::NoSaw:
        return "no_saw";
    case LineStage::NoBaker:
        return "no_baker";
    case LineStage::NoSellers:
        return "no_sellers";
    case LineStage::Saw:
        return "saw";
    case LineStage::Baker:
        return "baker";
    case LineStage::Sellers:
        return "sellers";
    }
    return "";
}

double Round3(double x) {
    return std::round(x * 1000) / 1000;
}

} // namespace

void AddOfflineReport(nlohmann::json& report) {
    const OfflineEarnings* o = OfflineEarnings::Instance;
    // The conditional yields a temporary copy of the optional, which the reference keeps alive to
    // the end of the function.
    const auto& last = o ? o->LastPayment() : std::optional<OfflineEarnings::Payment>{};
    report["offline_seconds"] = last ? last->paidSeconds : 0;
    report["offline_gold"] = last ? last->gold : 0;
    double paidRate = 0;
    if (last)
        for (const OfflineEarnings::LinePayment& l : last->lines)
            paidRate += l.rate.goldPerSecond;
    report["offline_paid_rate"] = Round3(paidRate * (o ? o->rateFactor : 1));
    report["offline_payments"] = o ? o->Payments() : 0;
    double total = 0;
    if (o)
        for (const OfflineEarnings::LinePayment& l : o->CurrentRates()) {
            total += l.rate.goldPerSecond;
            // Tested first because operator[] would insert a null "lines"; the rate is still
            // summed.
            if (!report.contains("lines")) continue;
            for (nlohmann::json& line : report["lines"])
                if (line.value("id", -1) == l.lineId)
                    line["unattended"] = {{"gold_per_second", Round3(l.rate.goldPerSecond)},
                                          {"limit", LimitName(l.rate.limit)},
                                          {"pieces_per_second", Round3(l.rate.piecesPerSecond)},
                                          {"bakes_per_second", Round3(l.rate.bakesPerSecond)},
                                          {"sales_per_second", Round3(l.rate.salesPerSecond)}};
        }
    // Rounded after summing, so rounding errors don't add up over the lines. This is the rate now,
    // whereas offline_paid_rate uses the rates of the last payment.
    report["offline_rate"] = Round3(total * (o ? o->rateFactor : 1));
}

uint64_t OfflineGoldPaid() {
    return OfflineEarnings::Instance ? OfflineEarnings::Instance->GoldPaid() : 0;
}
