// WindowsData: the windows' numbers in data/level.json (optional; the defaults below stand in).
//
//   "windows": {
//     "completed": { "speed": 0.7, "arcHeight": 160, "rotationOffset": 0.2,
//                    "zones": [ { "range": [0, 0.2], "multiplier": 2 }, ... ],   must cover [0, 1]
//                    "leaderboard": { "playerName": "You", "usernames": ["Mia", ...],
//                                     "initialRank": [500, 1000], "rankDecrement": [20, 60],
//                                     "duration": 1.5 } },
//     "tutorial": { "tubesMachineMask": rect, "containerMask": rect, "sellAreaMask": rect,
//                   "cut": [[x, y], [x, y]], "speedUpText": "Tap to speed up!" } }
//   rect: { "position": [x, y], "size": [w, h] } in canvas units from the screen's centre (the
//   1080 x 1920 reference), over the station in the line's view.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace scenedata {
class Node;
}

struct ZoneData {
    glm::vec2 range{0, 1};
    int multiplier = 1;
};

struct MaskRectData {
    glm::vec2 position{0, 0};
    glm::vec2 size{300, 300};
};

struct WindowsData {
    float needleSpeed = 0.7f;
    float arcHeight = 160;
    float rotationOffset = 0.2f;
    std::vector<ZoneData> zones{
        {{0, 0.15f}, 2}, {{0.15f, 0.35f}, 3}, {{0.35f, 0.65f}, 5}, {{0.65f, 0.85f}, 3}, {{0.85f, 1}, 2}};
    std::string playerName = "You";
    std::vector<std::string> usernames{"Mia", "Noah", "Lena", "Kai", "Yuki", "Omar", "Sofia", "Leo"};
    glm::ivec2 initialRank{500, 1000};
    glm::ivec2 rankDecrement{20, 60};
    float leaderboardDuration = 1.5f;

    MaskRectData tubesMachineMask{{-300, 150}, {360, 420}};
    MaskRectData containerMask{{0, 150}, {320, 320}};
    MaskRectData sellAreaMask{{300, 150}, {360, 420}};
    std::vector<glm::vec2> cut{{-260, 40}, {260, 40}};
    std::string speedUpText = "Tap to speed up!";
};

// Throws the loader's DataError naming the field.
void ReadWindowsData(const scenedata::Node& n, WindowsData& out);
