/*
 * Draws a random template for the spawners and plays the smoke burst at a given spot; with no
 * templates the draw gives null.
 */
#include "sell/CharactersController.h"

#include "effects/ParticlesController.h"
#include "platform/core/Random.h"

const Template* CharactersController::PickPrefab(const std::vector<Template>& prefabs) {
    if (prefabs.empty()) return nullptr;
    return &prefabs[static_cast<size_t>(Random::Range(0, static_cast<int>(prefabs.size())))];
}

void CharactersController::PuffSmoke(glm::vec3 at) {
    if (ParticlesController::Instance)
        if (VisualEffect* smoke = ParticlesController::Instance->SmokePS.Get())
            smoke->PlaySequence(at + glm::vec3(0, 1, 0));
}
