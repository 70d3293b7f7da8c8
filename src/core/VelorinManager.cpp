/*
 * Ties the publisher SDK to the game: it starts the SDK, opens the HUD once that reports ready,
 * and forwards level starts, completions and failures from the level controller. The SDK is hooked
 * up in OnCreate and the level events in OnStart; OnDestroy drops all four connections, whose
 * callbacks capture this object.
 */
#include "core/VelorinManager.h"

#include "core/LevelController.h"
#include "platform/core/Log.h"
#include "platform/publisher/PublisherSdk.h"
#include "station/IHud.h"

void VelorinManager::OnCreate() {
    Instance = this;
    IsReady = false; // a new game run waits for a new ready
    // One scene lives for the whole run, so nothing needs to survive a scene change here.
    PublisherSdk& sdk = PublisherSdk::Get();
    // Listening comes before Initialize, so a ready raised during that call is not missed.
    ready = sdk.AddReadyListener([this] { OnVelorinReady(); });
    sdk.Initialize();
}

void VelorinManager::OnStart() {
    OnWaiting.Raise();
    LevelController* controller = LevelController::Instance;
    if (!controller) {
        Log::Warning("VelorinManager: no level controller; level events are not reported");
        return;
    }
    started = controller->OnLevelStart.Subscribe([this](int level) { OnLevelStart(level); });
    completed = controller->OnLevelComplete.Subscribe([this](int level) { OnLevelComplete(level); });
    failed = controller->OnLevelFail.Subscribe([this](int level) { OnLevelFail(level); });
}

void VelorinManager::OnDestroy() {
    ready.Disconnect();
    started.Disconnect();
    completed.Disconnect();
    failed.Disconnect();
    // A manager created later may already have taken Instance; it must keep it.
    if (Instance == this) Instance = nullptr;
}

void VelorinManager::OnVelorinReady() {
    // Listeners run before the flag is set, so on the first ready they still read IsReady as
    // false.
    OnReady.Raise();
    IsReady = true;
    if (IHud* hud = IHud::Current()) hud->OpenHud();
    Log::Info("OnVelorinReady");
}

void VelorinManager::OnLevelStart(int level) {
    PublisherSdk::Get().LevelStarted(level);
}

void VelorinManager::OnLevelComplete(int level) {
    PublisherSdk::Get().LevelCompleted(level);
}

void VelorinManager::OnLevelFail(int level) {
    PublisherSdk::Get().LevelFailed(level);
}
