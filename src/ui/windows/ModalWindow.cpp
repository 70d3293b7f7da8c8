/*
 * Turns a window's open or closed state into calls on the UI's dimmer.
 */
#include "ui/windows/ModalWindow.h"

#include "ui/widgets/UI.h"

void DimBehindWindows(bool dimmed) {
    if (!UI::Instance) return;
    if (dimmed)
        UI::Instance->ShowDimmer();
    else
        UI::Instance->HideDimmer();
}
