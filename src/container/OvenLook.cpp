/*
 * Watches the container's piece count and keeps one heat value, set to 1 by a drop, that fades
 * with time and drives the window's colours and the steam until it reaches 0.
 */
#include "container/OvenLook.h"

#include "container/Container.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <glm/common.hpp>

void OvenLook::Update() {
    if (!container) return;
    const int pieces = container->PiecesCount();
    // The starting -1 makes the first frame only record the count.
    if (lastPieces >= 0 && pieces < lastPieces) {
        heat = 1;
        if (steam && !steam->IsPlaying()) steam->Play();
    }
    lastPieces = pieces;
    if (heat <= 0) return;
    heat = std::max(0.f, heat - static_cast<float>(Time::DeltaTime()) / glowSeconds);
    if (window) {
        window->material()->color = glm::mix(cold, hot, heat);
        window->material()->emissionColor = hot * (heat * 0.8f);
    }
    if (heat <= 0 && steam) steam->Stop();
}
