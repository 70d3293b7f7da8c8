// PropsData: the moving props and obstacles a line may place around its stations, from the line's
// optional "props" in data/level.json (positions in the line's space). They come alive with the line.
//
//   "props": {
//     "staticSaws":   [ { "position": [x, y, z], "radius": 0.15, "spinSpeed": 350 (optional) } ],
//     "moveableSaws": [ { "points": [[x, y, z], ...] (≥ 1), "radius": 0.12, "moveSpeed": 300 (optional),
//                         "spinSpeed": 350 (optional) } ],
//     "movers":       [ { "points": [...] (≥ 1), "size": [x, y, z], "color": [r, g, b, a],
//                         "moveSpeed": 0.1 (optional), "delay": 0 (optional), "tag": "Money" (optional) } ],
//     "movingPlatforms":   [ { "points": [...] (≥ 1), "size": [x, y, z], "color": [r, g, b, a],
//                              "moveSpeed": 300 (optional), "delay": 0 (optional) } ],
//     "rotatingPlatforms": [ { "position": [x, y, z], "eulerAngles": [x, y, z] (optional), "size": [x, y, z],
//                              "color": [r, g, b, a], "speed": 10 (optional, degrees a physics step) } ],
//     "finishRopes":  [ { "from": [x, y, z], "to": [x, y, z], "radius": 0.04, "maxCount": 1..,
//                         "emptyColor": [r, g, b, a], "fullColor": [r, g, b, a], "trigger": box,
//                         "textPosition": [x, y, z] } ] }
// Saws carry a "Saw" collider that eats rope touching it; a mover with a tag carries a box collider
// with that tag on a kinematic body, so a finish rope's trigger counts it ("Money").
#pragma once

#include "platform/math/Bounds.h"

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

struct SawPropData {
    std::vector<glm::vec3> points; // a static saw: its one position
    float radius = 0.12f;
    float moveSpeed = 300;
    float spinSpeed = 350;
};

struct TravellerPropData {
    std::vector<glm::vec3> points;
    glm::vec3 size{0.1f};
    glm::vec4 color{1.f};
    float moveSpeed = 0.1f;
    float delay = 0;
    std::string tag; // empty: untagged, no collider
};

struct RotatingPropData {
    glm::vec3 position{0.f}, eulerAngles{0.f}, size{0.5f};
    glm::vec4 color{1.f};
    float speed = 10;
};

struct FinishRopePropData {
    glm::vec3 from{0.f}, to{1.f, 0.f, 0.f};
    float radius = 0.04f;
    int maxCount = 1;
    glm::vec4 emptyColor{1.f}, fullColor{1.f};
    Bounds trigger;
    glm::vec3 textPosition{0.f};
};

struct PropsData {
    std::vector<SawPropData> staticSaws, moveableSaws;
    std::vector<TravellerPropData> movers, movingPlatforms;
    std::vector<RotatingPropData> rotatingPlatforms;
    std::vector<FinishRopePropData> finishRopes;

    bool Empty() const {
        return staticSaws.empty() && moveableSaws.empty() && movers.empty() && movingPlatforms.empty() &&
               rotatingPlatforms.empty() && finishRopes.empty();
    }
};

namespace scenedata {
class Node;
}
// Reader for SceneDataLoader; faults throw scenedata::DataError with the field's path.
PropsData ReadPropsData(const scenedata::Node& n);
