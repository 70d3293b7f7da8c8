// SceneData: every number and wiring of the level that comes from data/level.json, checked on load.
//
//   SceneData data;  std::string error;
//   if (!LoadSceneData("data/level.json", data, error)) { Log::Error(error); return 3; }
//
// A missing or wrong field gives one message naming it, e.g.
//   data/level.json: lines[2].container.upgrades[4].targetProgress: expected an integer ≥ 1
//
// File shape (keys are required unless marked optional):
//   { "id": 0,                                   the Level's id (save key "PL_{id}")
//     "layers": { "Selectable": 8, ... },        named layers 1..31; "Selectable" is required
//     "levelController": { "useAutoValues": false, "isTutorialAllowed": true (optional),
//                          "selectablesLayer": ["Selectable"], "buyableLayer": [...],
//                          "moveablesLayer": [...] },   layer names; the first mask must hold
//                                                       "Selectable" and not "Default"
//     "colorTheme": 0                            (optional) this level's entry in colorThemes
//     "levels": { "starting": ["levels/a.json"], "random": [...] }   (optional) the level templates
//                                                played after this file's own level: paths from this
//                                                file's folder, each file { "id", "colorTheme" (optional),
//                                                "lines": [...] } with lines as below; level ids differ
//     "vibration": { "delay": 0.05 }             (optional)
//     "ropes": { ... }, "colorThemes": [ ... ]   (optional; see TubesData.h)
//     "windows": { ... }                         (optional; see WindowsData.h)
//     "offline": { "capHours": 3, "rateFactor": 1 }   (optional; see OfflineData.h)
//     "characters": { ... }                      (optional; see SellAreaData.h)
//     "moneyVault": { ... }                      (optional; see ContainerData.h)
//     "lines": [ { "id": 0 (its position), "price": 0, "initialPrice": 10, "position": [x, y, z],
//                  "visibilityBox": { "center": [x, y, z], "size": [x, y, z] },   line-local
//                  "placeholderBox": box (optional, line-local: what a press hits to buy the line),
//                  "view": view (line-local: the whole line in frame),
//                  "tubesMachine": station, "container": station, "sellArea": station,
//                  "props": { ... } (optional; see PropsData.h) } ] }
//   view: { "position": [x, y, z], "eulerAngles": [x, y, z] (degrees), "fieldOfView": 0 (optional;
//           above 0 sets the lens while live) }
//   station: { "id": 0, "position": [x, y, z] (line-local), "view": view (station-local),
//              "collider": box (optional, station-local: what a press hits to select it),
//              "autoUpgradeData": { "initialPrice", "priceMultiplier", "initialIncome",
//                                   "incomeMultiplier", "stagePriceMultiplier", "stageIncomeMultiplier" },
//              "upgrades": [ record, ... ] }  (at least one; entry 0 is the starting state)
//   box: { "center": [x, y, z], "size": [x, y, z] }; without one a station gets a 2×1.5×2 box on
//        the ground and a placeholder an 8×1×6 slab
//   record: { "price": [x, y], "additionalIncome": [x, y], "targetProgress": 1.., "description": "" }
//     tubes machine station may set "tubes" (TubesData.h); its records add
//                         "enableTube2".."enableTube5", "enableSaw", "sawDelay", "sawHeight"
//     container adds      "backpackRowsCount", "enableAutoBaker", "autoBakerDelay", "maxPiecesCount";
//                         its station may set "piecesPerSellable", "maxPiecesCount", "bakingSpeed"
//                         and its parts (ContainerData.h); a line may set "conveyor" (ContainerData.h)
//     sell area station may set "registers", "workers", "costumers" (SellAreaData.h); its records add
//                         "workersCount", "costumersCount", "cashRegistersCount", "workersSpeed"
// Unknown keys are ignored. Cost: one parse of a small file at start.
#pragma once

#include "container/Container.h"
#include "platform/math/Bounds.h"
#include "scene/ContainerData.h"
#include "scene/OfflineData.h"
#include "scene/PropsData.h"
#include "scene/SellAreaData.h"
#include "scene/TubesData.h"
#include "scene/WindowsData.h"
#include "sell/SellArea.h"
#include "station/AutoUpgradeData.h"
#include "tube/TubesMachine.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

// A camera view, in the space of what it looks at.
struct ViewData {
    glm::vec3 position{0.f};
    glm::vec3 eulerAngles{0.f}; // degrees
    float fieldOfView = 0;      // > 0 sets the camera's lens while the view is live
};

// What a press hits: a station's pick box and a placeholder's buy box.
inline constexpr Bounds DefaultStationCollider{{0.f, 0.75f, 0.f}, {1.f, 0.75f, 1.f}};
inline constexpr Bounds DefaultPlaceholderBox{{0.f, 0.5f, 0.f}, {4.f, 0.5f, 3.f}};

template <class Record> struct StationData {
    int id = 0;
    glm::vec3 position{0.f}; // in the line's space
    ViewData view;
    Bounds collider = DefaultStationCollider; // in the station's space
    AutoUpgradeData autoUpgradeData;
    std::vector<Record> upgrades;
};

struct ContainerStationData : StationData<Container::ContainerUpgrade> {
    int piecesPerSellable = 10;
    int maxPiecesCount = 500;
    float bakingSpeed = 0.3f;
};

struct LineData {
    int id = 0;
    uint64_t price = 0;        // gold to buy the line
    uint64_t initialPrice = 0; // base sale price of one product
    glm::vec3 position{0.f};
    Bounds visibilityBox;                          // in the line's space
    Bounds placeholderBox = DefaultPlaceholderBox; // in the line's space
    ViewData view;
    StationData<TubesMachine::TubesMachineUpgrade> tubesMachine;
    ContainerStationData container;
    StationData<SellArea::SellAreaUpgrade> sellArea;
    TubesData tubes; // tubesMachine.tubes
    std::optional<ConveyorData> conveyor;
    std::optional<ContainerPartsData> containerParts; // the container's intake, bin, backpack...
    SellAreaPartsData sellParts;                      // sellArea.registers, .workers, .costumers
    PropsData props;                                  // "props" (optional; PropsData.h)
};

struct LayerData {
    int index = 0;
    std::string name;
};

struct LevelControllerData {
    bool useAutoValues = false;
    bool isTutorialAllowed = true;
    std::vector<std::string> selectablesLayer, buyableLayer, moveablesLayer; // layer names
};

// One level: its id (save key "PL_{id}"), its colour theme and its lines. `source` names its file.
struct LevelData {
    std::string source;
    int id = 0;
    int colorTheme = 0;
    std::vector<LineData> lines;
};

struct SceneData {
    int id = 0;
    int colorTheme = 0;
    std::vector<LayerData> layers;
    LevelControllerData levelController;
    float vibrationDelay = 0.05f;
    std::vector<LineData> lines;
    RopesData ropes;
    std::vector<ColorThemeData> colorThemes;
    WindowsData windows; // "windows" (optional; WindowsData.h)
    OfflineData offline; // "offline" (optional; OfflineData.h)
    MoneyVaultData moneyVault;
    std::vector<CharacterLookData> characters;
    // The templates after this file's own level (id, colorTheme, lines): in order, then at random.
    std::vector<LevelData> startingLevels, randomLevels;

    // This file's own level, the first of the starting levels.
    LevelData OwnLevel(std::string source = {}) const { return {std::move(source), id, colorTheme, lines}; }
};

// Reads and checks the file; on failure `error` names the file and the field, and `out` is untouched.
// Level templates are looked up from the file's folder, then from `templates` (the bundled data's
// folder, so that a copy of data/level.json elsewhere still finds data/levels/).
bool LoadSceneData(const std::filesystem::path& path, SceneData& out, std::string& error,
                   const std::filesystem::path& templates = {});
// The same for text already in memory; `source` opens the messages (the file name).
bool ParseSceneData(std::string_view text, std::string_view source, SceneData& out, std::string& error,
                    const std::filesystem::path& templates = {});

// Names the data's layers in the engine (Layers::Define).
void DefineLayers(const SceneData& data);
// The mask of the named layers, once they are defined.
uint32_t LayerMask(const std::vector<std::string>& names);
