// TubesData: the tubes machine's parts in data/level.json — extruders with their ropes, piece
// templates, shredder, automatic saw and pins — plus the scene-wide rope and piece settings.
//
// In a line's "tubesMachine" (positions in the station's space):
//   "tubes": {
//     "jellyColor": [r, g, b, a],                   the line's jelly: its pieces and tubes
//     "tube": { "spacing": 0.05, "radius": 0.045 },  particle spacing and drawn radius
//     "nozzle": { "size": [x, y, z], "color": [r, g, b, a], "emission": [r, g, b, a] },
//     "cutLineColor": [r, g, b, a],
//     "fillBarPosition": [x, y, z],                 where the container's fill bar floats
//     "extruders": [ { "position": [x, y, z], "speed": 0.4, "initialLength": 0.6,
//                      "maxLength": 1.5 (optional), "minElementIndex": 2 } ],   1 to 5
//     "pieces": [ { "size": [x, y, z], "mass": 0.05 } ],                          at least 1
//     "shredder": { "position": [x, y, z], "gearsSpeed": 10 (optional),
//                   "gears": [ { "position": [x, y, z], "radius": 0.1 } ],
//                   "shredderColliders": [box], "destroyerColliders": [box] },  shredder-local
//     "autoSaw": { "position": [x, y, z], "points": [[x, y, z], ...] (autoSaw-local, ≥ 1),
//                  "moveSpeed": 0.1 (optional), "spinSpeed": 350 (optional), "radius": 0.12 },
//     "pins": [ { "position": [x, y, z], "eulerAngles": [x, y, z], "size": [x, y, z],
//                 "pulloutLocalPoint": [x, y, z], "pulloutThreshold": 0.01 (optional) } ] }
// At the top level (optional):
//   "ropes": { "substeps": 2, "damping": 0.5, "particleRadius": 0.0125, "position": [x, y, z],
//              "colliderLayers": [names], "pieceLayer": "Piece", "shredderLayer": "Shredder" }
//   pieces ignore the station pick boxes ("Selectable", the buyable layer), the shredder's layer and
//   the pins' layer; the ropes touch the colliders on colliderLayers.
#pragma once

#include "platform/math/Bounds.h"

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

struct ExtruderData {
    glm::vec3 position{0.f};
    float speed = 0.4f;
    float initialLength = 0.6f;
    float maxLength = 1.5f;
    int minElementIndex = 2;
};

struct PieceData {
    glm::vec3 size{0.1f};
    float mass = 0.05f;
};

struct GearData {
    glm::vec3 position{0.f};
    float radius = 0.1f;
};

struct ShredderData {
    glm::vec3 position{0.f};
    float gearsSpeed = 10;
    std::vector<GearData> gears;
    std::vector<Bounds> shredderColliders, destroyerColliders;
};

struct AutoSawData {
    glm::vec3 position{0.f};
    std::vector<glm::vec3> points;
    float moveSpeed = 0.1f;
    float spinSpeed = 350;
    float radius = 0.12f;
};

struct PinData {
    glm::vec3 position{0.f}, eulerAngles{0.f}, size{0.05f, 0.05f, 0.5f};
    glm::vec3 pulloutLocalPoint{0.f};
    float pulloutThreshold = 0.01f;
};

struct TubesData {
    bool present = false; // a line without "tubes" has a bare station
    glm::vec4 jellyColor{1.f, 0.4f, 0.6f, 1.f};
    float spacing = 0.05f, radius = 0.045f;
    glm::vec3 nozzleSize{0.16f, 0.2f, 0.16f};
    glm::vec4 nozzleColor{0.8f, 0.85f, 0.95f, 1.f}, nozzleEmission{0.f, 0.2f, 0.35f, 1.f};
    glm::vec4 cutLineColor{1.f};
    glm::vec3 fillBarPosition{0.f, 1.6f, -1.05f};
    std::vector<ExtruderData> extruders;
    std::vector<PieceData> pieces;
    ShredderData shredder;
    AutoSawData autoSaw;
    std::vector<PinData> pins;
};

struct RopesData {
    int substeps = 2;
    float damping = 0.5f;
    float particleRadius = 0.0125f;
    glm::vec3 position{0.f};
    std::vector<std::string> colliderLayers; // empty: every layer
    std::string pieceLayer, shredderLayer;   // empty: Default
};

// "colorThemes" (optional, top level): [ { "ground1": [r, g, b, a], "ground2": ..., "fogColor": ... } ]
struct ColorThemeData {
    glm::vec4 ground1{1.f}, ground2{1.f}, fogColor{1.f};
};

struct LayerData;
namespace scenedata {
class Node;
}
// Readers for SceneDataLoader; faults throw scenedata::DataError with the field's path.
void ReadTubesData(const scenedata::Node& n, TubesData& out);
void ReadRopesData(const scenedata::Node& n, const std::vector<LayerData>& layers, RopesData& out);
std::vector<ColorThemeData> ReadColorThemes(const scenedata::Node& n);
