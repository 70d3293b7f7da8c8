// OfflineData: what time away pays, from data/level.json (optional; the defaults below stand in).
//
//   "offline": { "capHours": 3, "rateFactor": 1.0 }
//     capHours    the longest time away that pays, hours, above 0 and at most 720 (30 days)
//     rateFactor  share of the lines' unattended rate paid while away, 0 to 10
#pragma once

namespace scenedata {
class Node;
}

struct OfflineData {
    float capHours = 3;
    float rateFactor = 1;
};

// Throws the loader's DataError naming the field.
void ReadOfflineData(const scenedata::Node& n, OfflineData& out);
