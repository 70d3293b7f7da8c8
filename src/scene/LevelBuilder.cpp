#include "scene/LevelBuilder.h"

#include "container/Container.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/LevelsGenerator.h"
#include "core/ProductionLine.h"
#include "input/CameraController.h"
#include "input/VirtualCamera.h"
#include "platform/camera/VirtualView.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderGroup.h"
#include "scene/ContainerBuilder.h"
#include "scene/LevelVisuals.h"
#include "scene/PropsBuilder.h"
#include "scene/SceneData.h"
#include "scene/SellAreaBuilder.h"
#include "scene/StationLabels.h"
#include "scene/TubesBuilder.h"
#include "sell/SellArea.h"
#include "tube/TubesMachine.h"

#include <memory>

namespace {

// Views start idle; selecting a line or station raises its own (CameraController).
VirtualCamera* BuildView(Scene& scene, Transform& parent, const ViewData& data) {
    GameObject* go = scene.CreateObject("View", &parent);
    go->transform().SetLocalPosition(data.position);
    go->transform().SetLocalEulerAngles(data.eulerAngles);
    auto* view = go->AddComponent<VirtualView>();
    view->fieldOfView = data.fieldOfView;
    view->SetPriority(CameraController::IdlePriority);
    // VirtualCamera sits on the same object as the VirtualView, which is how BuildLevel finds the
    // view again from a line's virtualCamera.
    return go->AddComponent<VirtualCamera>();
}

// The box is in the object's own space, so it moves with the object. Bounds is built from half
// sizes, while the collider takes the full size from Size().
BoxCollider* AddBox(GameObject& go, const Bounds& box) {
    auto* collider = go.AddComponent<BoxCollider>();
    collider->SetCenter(box.center);
    collider->SetSize(box.Size());
    return collider;
}

// Callers name just the station type; Record follows from the data argument. A Station type needs
// the id, autoUpgradeData, upgrades and virtualCamera fields that are filled in below.
template <class Station, class Record>
Station* BuildStation(Scene& scene, const char* name, Transform& parent, const StationData<Record>& data) {
    GameObject* go = scene.CreateObject(name, &parent);
    go->transform().SetLocalPosition(data.position);
    const int selectable = Layers::NameToLayer("Selectable");
    // A negative result means the layer name is unknown; the object then keeps the layer it was
    // created with.
    if (selectable >= 0) go->SetLayer(selectable); // the filters' "allow all" state
    auto* station = go->AddComponent<Station>();
    station->id = data.id;
    station->autoUpgradeData = data.autoUpgradeData;
    station->upgrades = data.upgrades; // handed over as baseUpgrades when the station is created
    station->virtualCamera = BuildView(scene, go->transform(), data.view);
    AddBox(*go, data.collider); // on the station's own object: the filters move that object's layer
    return station;
}

ProductionLine* BuildLine(Scene& scene, Level& level, const SceneData& sceneData, const LineData& data) {
    GameObject* go = scene.CreateObject("ProductionLine " + std::to_string(data.id), &level.transform());
    go->transform().SetLocalPosition(data.position);
    auto* line = go->AddComponent<ProductionLine>();
    line->id = data.id;
    line->price = data.price;
    line->initialPrice = data.initialPrice;
    line->virtualCamera = BuildView(scene, go->transform(), data.view);

    GameObject* placeholder = scene.CreateObject("Placeholder", &go->transform());
    const std::vector<std::string>& buyable = sceneData.levelController.buyableLayer;
    if (!buyable.empty()) placeholder->SetLayer(std::max(Layers::NameToLayer(buyable.front()), 0));
    line->placeholder.container = placeholder;
    line->placeholder.buyableLayer = LayerMask(buyable);
    AddBox(*placeholder, data.placeholderBox);

    GameObject* built = scene.CreateObject("Main", &go->transform());
    line->main.container = built;
    Transform& stations = built->transform();
    auto* tubes = BuildStation<TubesMachine>(scene, "TubesMachine", stations, data.tubesMachine);
    line->AddStation(tubes);
    BuildTubes(scene, *tubes, data, sceneData);
    auto* container = BuildStation<Container>(scene, "Container", stations, data.container);
    line->AddStation(container);
    container->piecesPerSellable = data.container.piecesPerSellable;
    container->maxPiecesCount = data.container.maxPiecesCount;
    container->bakingSpeed = data.container.bakingSpeed;
    BuildConveyorAndContainer(scene, *line, data);
    auto* sellArea = BuildStation<SellArea>(scene, "SellArea", stations, data.sellArea);
    line->AddStation(sellArea);
    BuildSellArea(scene, *sellArea, *line, data, sceneData);
    BuildProps(scene, stations, data.props);

    // Only its bounds are read, by the frustum test: switched off, it stays out of the physics world,
    // where as a trigger it was tested against every moving piece of the line, every step.
    auto* visibility = AddBox(*scene.CreateObject("Visibility", &go->transform()), data.visibilityBox);
    visibility->SetIsTrigger(true);
    visibility->SetEnabled(false);
    line->visibilityCollider = visibility;
    // What the line draws stays over its visibility box: the tubes, the tags and the sale texts rise
    // above it (3.7 m on the maxed level); a pin pulled out and flung away only has it walked.
    auto* group = go->AddComponent<RenderGroup>();
    group->localBounds = Bounds::FromMinMax(data.visibilityBox.Min() - glm::vec3(1.f, 1.f, 1.f),
                                            data.visibilityBox.Max() + glm::vec3(1.f, 3.5f, 1.f));
    return line;
}

} // namespace

Template LevelTemplate(std::shared_ptr<const SceneData> sceneData, LevelData levelData) {
    const std::string name = "Level " + std::to_string(levelData.id);
    return {name, [sceneData, levelData = std::move(levelData)](GameObject& root) {
                Scene& scene = *Scene::Current();
                root.SetName("Level");
                auto* level = root.AddComponent<Level>();
                level->id = levelData.id;
                level->colorTheme = levelData.colorTheme;
                for (const LineData& line : levelData.lines)
                    level->ProductionLines.push_back(BuildLine(scene, *level, *sceneData, line));
                const ColorThemeData* theme =
                    levelData.colorTheme < static_cast<int>(sceneData->colorThemes.size())
                        ? &sceneData->colorThemes[static_cast<size_t>(levelData.colorTheme)]
                        : nullptr;
                BuildLevelVisuals(scene, *level, levelData.lines, theme);
                BuildStationLabels(scene, *level);
            }};
}

Level* BuildLevel(Scene& scene, const SceneData& data) {
    Scene::BuildScope build(scene);
    DefineLayers(data);
    ConfigureTubesWorld(scene, data);

    const LevelControllerData& settings = data.levelController;
    auto* controller = scene.CreateObject("LevelController")->AddComponent<LevelController>();
    controller->SetUseAutoValues(settings.useAutoValues); // before any station prices a step
    controller->selectablesLayer = LayerMask(settings.selectablesLayer);
    controller->buyableLayer = LayerMask(settings.buyableLayer);
    controller->moveablesLayer = LayerMask(settings.moveablesLayer);
    controller->isTutorialAllowed = settings.isTutorialAllowed;

    // The file's own level comes first; the templates share one copy of the data.
    auto shared = std::make_shared<const SceneData>(data);
    auto* generator = scene.CreateObject("LevelsGenerator")->AddComponent<LevelsGeneratorPrefabs>();
    generator->StartingLevelPrefabsQueue.levelPrefabs.push_back(LevelTemplate(shared, data.OwnLevel()));
    for (const LevelData& level : data.startingLevels)
        generator->StartingLevelPrefabsQueue.levelPrefabs.push_back(LevelTemplate(shared, level));
    for (const LevelData& level : data.randomLevels)
        generator->RandomLevelPrefabsQueue.levelPrefabs.push_back(LevelTemplate(shared, level));
    generator->LoadData();
    generator->RespawnCurrentLevel();
    Level* level = generator->CurrentLevel();
    controller->currentLevel = level;
    // The first line's view is live from the start, as selecting the saved line 0 would make it.
    if (level && !level->ProductionLines.empty())
        if (auto* view =
                level->ProductionLines.front()->virtualCamera->gameObject()->GetComponent<VirtualView>())
            view->SetPriority(CameraController::SelectedPriority);
    return level;
}
