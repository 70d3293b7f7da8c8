/*
 * Finds or creates a scene's RenderWorld, reaches the settings through it, and looks up the group
 * a transform belongs to.
 */
#include "platform/render/RenderWorld.h"

#include "platform/core/Transform.h"
#include "platform/render/RenderGroup.h"

#include <memory>

RenderWorld& RenderWorld::Of(Scene& scene) {
    if (auto* w = scene.GetSystem<RenderWorld>()) return *w;
    return *scene.AddSystem(std::make_unique<RenderWorld>());
}

RenderGroup* RenderWorld::GroupOf(const Transform& t) const {
    if (groups_.empty()) return nullptr;
    // Parents form the outer loop so that the nearest group wins; list order says nothing, since
    // Leave moves the last entry into the gap.
    for (const Transform* up = &t; up; up = up->Parent())
        for (RenderGroup* g : groups_)
            if (&g->transform() == up) return g;
    return nullptr;
}

RenderSettings& RenderSettings::Of(Scene& scene) {
    return RenderWorld::Of(scene).settings;
}

RenderSettings& RenderSettings::Current() {
    if (Scene* s = Scene::Current()) return Of(*s);
    static RenderSettings fallback;
    return fallback;
}
