#include "scene/GameScene.h"
#include "scene/EffectsBuilder.h"
#include "scene/LevelVisuals.h"

#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "economy/CurrencyController.h"
#include "effects/VibrationController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "scene/HudBuilder.h"
#include "scene/LevelBuilder.h"
#include "scene/SceneData.h"
#include "scene/StationLabels.h"

namespace {
GameObject* BuildServices(Scene& scene) {
    GameObject* services = scene.CreateObject("Services");
    scene.CreateObject("EventSystem", &services->transform())->AddComponent<EventSystem>();
    services->AddComponent<GameManager>();
    services->AddComponent<InputController>();
    services->AddComponent<PlayerController>();
    services->AddComponent<CurrencyController>();
    services->AddComponent<VibrationController>();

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
} // namespace

void BuildGameScene(Scene& scene) {
    Scene::BuildScope build(scene);
    BuildServices(scene);
}

void BuildGameScene(Scene& scene, const SceneData& data) {
    Scene::BuildScope build(scene);
    GameObject* services = BuildServices(scene);
    services->GetComponent<VibrationController>()->delay = data.vibrationDelay;
    BuildEffects(scene);
    Level* level = BuildLevel(scene, data);
    BuildLevelVisuals(scene, *level, data);
    BuildStationLabels(scene, *level);
    BuildHud(scene);
    WireHudHooks();
}
