// AppendBillboards: camera-facing quads for particles (any type with position, size, rotation in
// degrees and color fields).
//
//   AppendBillboards(frame, system.Particles(), BlendMode::Additive, GeneratedSprites::Get("SoftCircle"));
//
// Cost: four vertices and six indices per particle.
#pragma once

#include "platform/render/RenderFrame.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <span>

// toWorld maps the particles' positions to world space (null: they are world positions already).
template <class P>
void AppendBillboards(RenderFrame& frame, std::span<const P> particles, BlendMode blend,
                      const std::shared_ptr<const AtlasSprite>& sprite, const glm::mat4* toWorld = nullptr) {
    if (!frame.hasCamera || particles.empty()) return;
    const glm::vec3 right = frame.camera.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = frame.camera.rotation * glm::vec3(0, 1, 0);
    const glm::vec4 uv = sprite ? sprite->uvRect : glm::vec4(0, 0, 1, 1);
    const std::shared_ptr<const Bitmap> tex = sprite ? sprite->image : nullptr;
    for (const P& p : particles) {
        const float h = 0.5f * static_cast<float>(p.size);
        const float a = glm::radians(static_cast<float>(p.rotation));
        const glm::vec3 r = (right * std::cos(a) + up * std::sin(a)) * h;
        const glm::vec3 u = (up * std::cos(a) - right * std::sin(a)) * h;
        const glm::vec3 c =
            toWorld ? glm::vec3(*toWorld * glm::vec4(p.position, 1.f)) : glm::vec3(p.position);
        const glm::vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        frame.worldQuads.AddQuad(corners, uv, glm::vec4(p.color), tex, blend);
    }
}
