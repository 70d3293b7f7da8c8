/*
 * Publishes the latest controller through Instance; destroying an older one leaves it alone.
 */
#include "effects/ParticlesController.h"

ParticlesController* ParticlesController::Instance = nullptr;

void ParticlesController::OnCreate() {
    Instance = this;
}

void ParticlesController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
