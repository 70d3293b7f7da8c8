// ContainerData: a line's conveyor and its container's parts in data/level.json.
//
// In a line (line-local; optional — a line without one has no conveyor):
//   "conveyor": { "belt": box (solid, drawn with the belt texture), "rails": [box] (solid),
//                 "speed": 0.5 (texture offset per second),
//                 "windZone": { "box": box (the trigger), "force": [x, y, z] (newtons per body) },
//                 "transitSeconds": 0.8, "maxPiecesInTransit": 64, "transitRate": 20 (optional: the
//                 belt of a line off screen, where pieces skip the bodies; see Conveyor.h) }
// In a line's "container" (container-local; optional as a whole, keyed by "intake"):
//   "intake": box (the trigger pieces fall through), "pile": box (where loaded pieces are laid out;
//   also a trigger: a piece that lands inside the bin any other way is caught there),
//   "bin": [box] (solid floor and walls, drawn), "pickPoint": [x, y, z],
//   "backpack": { "position": [x, y, z], "widthCount": 3, "widthSpacing": 1, "heightSpacing": 1,
//                 "depthCount": 4, "depthSpacing": 1, "updatePositionsTime": 0.1 }
//                (its height is each upgrade's backpackRowsCount),
//   "sellables": [ { "id": 0, "size": [x, y, z], "color": [r, g, b, a] } ]   at least 1 (Jelly)
//   "panel": [x, y, z] (the counters),
//   "autoBaker": { "position": [x, y, z], "size": [x, y, z], "suckPoint": [x, y, z],
//                  "exitPoint": [x, y, z] (baker-local), "delay": 1 (optional) }
// At the top level (optional): "moneyVault": { "maxAmount": 200, "reward": 200 }.
#pragma once

#include "platform/math/Bounds.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace scenedata {
class Node;
}

struct ConveyorData {
    Bounds belt;
    std::vector<Bounds> rails;
    float speed = 0;
    Bounds windZone;
    glm::vec3 force{0.f};
    float transitSeconds = 0.8f;
    int maxPiecesInTransit = 64;
    float transitRate = 20;
};

struct BackpackData {
    glm::vec3 position{0.f};
    int widthCount = 3;
    float widthSpacing = 1;
    float heightSpacing = 1;
    int depthCount = 4;
    float depthSpacing = 1;
    float updatePositionsTime = 0.1f;
};

struct SellableData {
    int id = 0;
    glm::vec3 size{0.25f};
    glm::vec4 color{1.f};
};

struct AutoBakerData {
    glm::vec3 position{0.f}, size{1.f}, suckPoint{0.f}, exitPoint{0.f};
    float delay = 1;
};

struct ContainerPartsData {
    Bounds intake, pile;
    std::vector<Bounds> bin;
    glm::vec3 pickPoint{0.f};
    BackpackData backpack;
    std::vector<SellableData> sellables;
    glm::vec3 panel{0.f};
    std::optional<AutoBakerData> autoBaker;
};

struct MoneyVaultData {
    int maxAmount = 200;
    uint64_t reward = 200;
};

ConveyorData ReadConveyorData(const scenedata::Node& n);
ContainerPartsData ReadContainerParts(const scenedata::Node& n); // the line's "container"
MoneyVaultData ReadMoneyVaultData(const scenedata::Node& n);
