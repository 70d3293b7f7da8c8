/*
 * Passes each fill the machine reports to the bar and toggles the caption.
 */
#include "ui/widgets/StationFillBar.h"

#include "tube/TubesMachine.h"
#include "ui/widgets/ProgressBar.h"

void StationFillBar::OnCreate() {
    if (machine) fillChanged = machine->OnFillChanged.Subscribe([this](float fill) { Show(fill); });
}

void StationFillBar::OnDestroy() {
    fillChanged.Disconnect();
}

void StationFillBar::Show(float fill) {
    if (!bar) return;
    bar->UpdateFillNow(fill);
    // Asked after the update, as IsFull tests the bar's own value against 0.99.
    if (bar->IsFull())
        bar->ShowText();
    else
        bar->HideText();
}
