// GameManager: fixes frame pacing when the scene starts and wipes saved progress on request.
#pragma once

#include "platform/core/Component.h"

class GameManager : public Component {
public:
    static inline GameManager* Instance = nullptr;

    // Vertical sync off, 60 frames per second.
    void SetQuality();
    // Deletes the save file; the running game keeps its in-memory state (the next save writes it back).
    void ClearAllSaves();
    // Pass-throughs for a routine owned by this object.
    RoutineHandle StartManagedRoutine(Routine r) { return StartRoutine(std::move(r)); }
    void StopManagedRoutine(RoutineHandle& h) { StopRoutine(h); }

    void OnCreate() override;
    void OnDestroy() override;
};
