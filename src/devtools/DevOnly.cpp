/*
 * Mirrors the developer switch onto a graphic: once at start, then whenever the change event is
 * raised.
 */
#include "devtools/DevOnly.h"

#include "devtools/DevMode.h"
#include "platform/ui/Graphic.h"

void DevOnly::OnStart() {
    changed = DevMode::OnChanged.Subscribe([this] { Apply(); });
    Apply();
}

void DevOnly::OnDestroy() {
    changed.Disconnect();
}

void DevOnly::Apply() {
    if (graphic) graphic->SetEnabled(DevMode::On());
}
