/*
 * Looks up the scene's RenderWorld, adding one when it is missing; the settings live inside it.
 */
#include "platform/render/RenderWorld.h"

#include <memory>

RenderWorld& RenderWorld::Of(Scene& scene) {
    if (auto* w = scene.GetSystem<RenderWorld>()) return *w;
    return *scene.AddSystem(std::make_unique<RenderWorld>());
}

RenderSettings& RenderSettings::Of(Scene& scene) {
    return RenderWorld::Of(scene).settings;
}

RenderSettings& RenderSettings::Current() {
    if (Scene* s = Scene::Current()) return Of(*s);
    // Edits made to this fallback never reach a scene's own settings.
    static RenderSettings fallback;
    return fallback;
}
