/*
 * Passes presses and releases to the current level probes and keeps IsFree in step with their
 * answers.
 */
#include "input/PlayerController.h"

#include "input/ILevelProbes.h"
#include "input/InputController.h"

void PlayerController::Update() {
    if (!IsEnabled) return;
    InputController* input = InputController::Instance;
    ILevelProbes* level = ILevelProbes::Current();
    if (!input || !level) return;
    if (input->GetPointerDownOnScene) {
        // Each probe decides for itself whether it applies; all four always run.
        level->TryDetectSelectable();
        level->TryCreateJelly();
        level->TryDetectLine();
        if (level->TryDetectMoveable()) IsFree = false;
    } else if (input->GetPointerUp && level->TryClearMoveable()) {
        IsFree = true;
    }
}
