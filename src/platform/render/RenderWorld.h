// RenderWorld: the scene's list of enabled renderers and lights, and its RenderSettings.
// Renderers join on OnEnable and leave on OnDisable, so the renderer walks only what can be drawn.
//
//   RenderWorld& world = RenderWorld::Of(scene);     // created on first use
//   world.settings.fogColor = {...};
//
// Cost: join and leave are O(1) (swap-remove); Of is a scan of the scene's few systems.
#pragma once

#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"

#include <cstdint>
#include <vector>

class MeshRenderer;
class LineRenderer;
class SpriteRenderer;
class Light;
class RenderGroup;
class Transform;

class RenderWorld final : public SceneSystem {
public:
    static RenderWorld& Of(Scene& scene);

    RenderSettings settings;

    const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
    const std::vector<LineRenderer*>& LineRenderers() const { return lineRenderers_; }
    const std::vector<SpriteRenderer*>& SpriteRenderers() const { return spriteRenderers_; }
    const std::vector<RenderGroup*>& Groups() const { return groups_; }
    // The nearest enabled group up t's parents, t included; null when none.
    RenderGroup* GroupOf(const Transform& t) const;
    // Moves on whenever a group joins or leaves (never 0), so that answers of GroupOf can be kept.
    uint64_t GroupEpoch() const { return groupEpoch_; }
    void GroupsChanged() { ++groupEpoch_; }
    // The first enabled light (the sun), or null.
    Light* MainLight() const { return lights_.empty() ? nullptr : lights_.front(); }

    // Registration (renderer components call these).
    template <class T> static void Join(std::vector<T*>& list, T* item, int& index) {
        if (index >= 0) return;
        index = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T> static void Leave(std::vector<T*>& list, T* item, int& index) {
        if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)] != item) {
            index = -1;
            return;
        }
        list[static_cast<size_t>(index)] = list.back();
        list[static_cast<size_t>(index)]->registryIndex_ = index;
        list.pop_back();
        index = -1;
    }
    std::vector<MeshRenderer*>& MeshList() { return meshRenderers_; }
    std::vector<LineRenderer*>& LineList() { return lineRenderers_; }
    std::vector<SpriteRenderer*>& SpriteList() { return spriteRenderers_; }
    std::vector<Light*>& LightList() { return lights_; }
    std::vector<RenderGroup*>& GroupList() { return groups_; }

private:
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<LineRenderer*> lineRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<Light*> lights_;
    std::vector<RenderGroup*> groups_;
    uint64_t groupEpoch_ = 1;
};
