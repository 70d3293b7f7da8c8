#include "scene/GameScene.h"
#include "devtools/DebugMenu.h"
#include "devtools/DeveloperMenu.h"
#include "devtools/FpsCounter.h"
#include "devtools/SlowmoToggler.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/rope/scene/RopeWorld.h"
#include "scene/EffectsBuilder.h"
#include "scene/LevelVisuals.h"

#include "core/GameManager.h"
#include "economy/CurrencyController.h"
#include "effects/ColorsController.h"
#include "effects/SoundController.h"
#include "effects/VibrationController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "input/PlayerController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "scene/ContainerBuilder.h"
#include "scene/HudBuilder.h"
#include "scene/LevelBuilder.h"
#include "scene/SceneData.h"
#include "scene/SellAreaBuilder.h"
#include "scene/StationLabels.h"
#include "scene/WelcomeBackBuilder.h"
#include "scene/WindowsBuilder.h"

namespace {
GameObject* BuildServices(Scene& scene) {
    GameObject* services = scene.CreateObject("Services");
    scene.CreateObject("EventSystem", &services->transform())->AddComponent<EventSystem>();
    services->AddComponent<GameManager>();
    services->AddComponent<InputController>();
    services->AddComponent<PlayerController>();
    services->AddComponent<CurrencyController>();
    services->AddComponent<VibrationController>();
    services->AddComponent<SoundController>();

    GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    // The controller comes before any virtual camera so that they can register with it.
    auto* controller = services->AddComponent<CameraController>();
    controller->camera = cam->AddComponent<CameraAgent>();
    cam->transform().SetPosition({0, 8, -10});
    cam->transform().SetLocalEulerAngles({38, 0, 0});
    return services;
}
// The hidden debug menu (three corners or Q+F+J; drawn with the debug GUI), the developer menu with
// the log console, the slow-motion switch, and the frame-rate counter the debug menu shows.
void BuildDevTools(Scene& scene) {
    GameObject* tools = scene.CreateObject("DevTools");
    GameObject* fps = scene.CreateObject("FPSCounter", &tools->transform());
    fps->AddComponent<FpsCounter>();
    fps->SetActive(false);
    auto* menu = tools->AddComponent<DebugMenu>();
    menu->FPSCounter = fps;
    tools->AddComponent<DeveloperMenu>();
    tools->AddComponent<SlowmoToggler>();
}

} // namespace

void BuildGameScene(Scene& scene) {
    Scene::BuildScope build(scene);
    BuildServices(scene);
}

void BuildGameScene(Scene& scene, const SceneData& data) {
    Scene::BuildScope build(scene);
    GameObject* services = BuildServices(scene);
    services->GetComponent<VibrationController>()->delay = data.vibrationDelay;
    auto* colors = services->AddComponent<ColorsController>(); // loads its index when the build ends
    for (const ColorThemeData& t : data.colorThemes)
        colors->themes.push_back({t.ground1, t.ground2, t.fogColor});
    // The engine's systems exist before the first step: adding one mid-step would upset the loop.
    PhysicsWorld::For(scene);
    RopeWorld::For(scene);
    BuildEffects(scene);
    BuildScoreTexts(scene);
    BuildDevTools(scene);
    BuildLevel(scene, data);
    HUD* hud = BuildHud(scene);
    BuildMoneyVault(scene, data, *hud);
    BuildWindows(scene, *hud, data.windows);
    BuildOfflineEarnings(scene, *hud, data.offline);
}
