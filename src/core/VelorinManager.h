// VelorinManager: the one object that talks to the publisher SDK. It initialises the SDK on creation,
// announces the wait for it on start (the loading window opens on OnWaiting) and opens the HUD
// (IHud) when it is ready, and forwards the level controller's level events (level = line Id + 1) as
// level started / completed / failed.
//
//   if (VelorinManager::IsReady) ...;
//   ScopedConnection c = VelorinManager::OnReady.Subscribe([] { ... });
//
// Build it after the UI and the level controller so that its start (which opens the loading window
// and subscribes to the level events) runs after theirs. Cost: nothing per frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class VelorinManager : public Component {
public:
    static inline VelorinManager* Instance = nullptr;
    static inline bool IsReady = false;
    static inline Event<> OnReady;
    static inline Event<> OnWaiting; // on start: the game waits for the SDK

    void OnVelorinReady();
    void OnLevelStart(int level);
    void OnLevelComplete(int level);
    void OnLevelFail(int level);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Connection ready, started, completed, failed;
};
