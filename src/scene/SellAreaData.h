// SellAreaData: a sell area's parts in data/level.json — its cash registers, where workers spawn and
// customers come and go, and which character templates they use — plus the character templates.
//
// In a line's "sellArea" (positions in the station's space; the parts are optional as a group):
//   "registers": [ { "position": [x, y, z], "eulerAngles": [x, y, z] (optional),
//                    "workerPosition": [x, y, z], "costumerPosition": [x, y, z] } ],   register-local
//                                                            at least as many as any cashRegistersCount
//   "workers": { "spawnPoint": [x, y, z], "spawnPointRadius": 1 (optional), "templates": ["name"] },
//   "costumers": { "startPoint": [x, y, z], "finishPoint": [x, y, z], "templates": ["name", ...] }
// At the top level (optional), the templates by name:
//   "characters": { "name": { "speed": 10, "speedUpMultiplier": 1.5, "closestDistance": 0.05,
//                             "scale": 1, "body": [r, g, b, a], "head": [r, g, b, a],
//                             "limbs": [r, g, b, a], "hat": [r, g, b, a] (optional) } }
#pragma once

#include "sell/SellArea.h"

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

struct CharacterLookData {
    std::string name;
    float speed = 10;
    float speedUpMultiplier = 1.5f;
    float closestDistance = 0.05f;
    float scale = 1;
    glm::vec4 body{0.3f, 0.6f, 1.f, 1.f}, head{1.f, 0.85f, 0.7f, 1.f}, limbs{0.25f, 0.3f, 0.45f, 1.f};
    bool hasHat = false;
    glm::vec4 hat{1.f};
};

struct CashRegisterData {
    glm::vec3 position{0.f}, eulerAngles{0.f};
    glm::vec3 workerPosition{0.f, 0.f, 0.8f}, costumerPosition{0.f, 0.f, -0.8f};
};

struct SellAreaPartsData {
    bool present = false; // a sell area without "registers" has no characters
    std::vector<CashRegisterData> registers;
    glm::vec3 workersSpawnPoint{0.f};
    float workersSpawnPointRadius = 1;
    std::vector<int> workerTemplates; // indices into SceneData::characters
    glm::vec3 costumersStartPoint{0.f}, costumersFinishPoint{0.f};
    std::vector<int> costumerTemplates;
};

namespace scenedata {
class Node;
}
// Readers for SceneDataLoader; faults throw scenedata::DataError with the field's path.
std::vector<CharacterLookData> ReadCharacters(const scenedata::Node& n);
// The station's upgrades are checked against the registers (none may open more than there are).
void ReadSellAreaParts(const scenedata::Node& n, const std::vector<CharacterLookData>& characters,
                       const std::vector<SellArea::SellAreaUpgrade>& upgrades, SellAreaPartsData& out);
