/*
 * Overlays the optional offline settings on the defaults already held by the struct, so an absent
 * key leaves its value alone.
 */
#include "scene/OfflineData.h"

#include "scene/DataNode.h"

void ReadOfflineData(const scenedata::Node& n, OfflineData& out) {
    n.Object();
    if (n.Has("capHours")) {
        const scenedata::Node cap = n["capHours"];
        out.capHours = cap.Number(true);
        // The negated comparison makes NaN fail too; 720 itself passes.
        if (!(out.capHours > 0) || out.capHours > 720) cap.Fail("hours above 0 and at most 720");
    }
    if (n.Has("rateFactor")) {
        const scenedata::Node factor = n["rateFactor"];
        out.rateFactor = factor.Number(true);
        if (out.rateFactor > 10) factor.Fail("a number from 0 to 10");
    }
}
