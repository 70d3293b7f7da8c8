// Particles → camera-facing billboards. Alpha systems draw far to near (additive ones need no order).
// The systems are found by a scan of the scene each frame: the particle component keeps no list of
// its own, and effects are few.
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Billboards.h"
#include "platform/render/FrameSources.h"
#include "platform/render/GeneratedSprites.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {

std::shared_ptr<const AtlasSprite> SpriteOf(ParticleSprite shape) {
    static const std::shared_ptr<const AtlasSprite> sprites[] = {
        GeneratedSprites::Get("SoftCircle"), GeneratedSprites::Get("Circle"), GeneratedSprites::White(),
        GeneratedSprites::Get("Star")};
    const auto i = static_cast<size_t>(shape);
    return i < std::size(sprites) ? sprites[i] : sprites[0];
}

} // namespace

void GatherParticles(Scene& scene, RenderFrame& frame) {
    static std::vector<std::pair<float, ParticleSystem*>> order;
    order.clear();
    const glm::vec3 eye = frame.camera.position, forward = frame.camera.Forward();
    for (ParticleSystem* ps : ParticleSystem::EnabledSystems())
        if (&ps->scene() == &scene && ps->ParticleCount() > 0)
            order.push_back({glm::dot(ps->transform().Position() - eye, forward), ps});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, ps] : order) {
        const glm::mat4 toWorld = ps->ToWorld();
        const BlendMode blend =
            ps->render.blend == ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha;
        AppendBillboards(frame, ps->Particles(), blend, SpriteOf(ps->render.shape),
                         ps->simulationSpace == SimulationSpace::World ? nullptr : &toWorld);
    }
}
