/*
 * Keeps a mode that is on while either of two flags is, one of them stored in prefs.
 */
#include "devtools/DevMode.h"

#include "platform/save/PrefsStore.h"

namespace DevMode {

namespace {
bool gCommandLine = false, gKept = false;

// Raises OnChanged only when the combined state flips: with gCommandLine true, changing gKept
// raises nothing.
void Set(bool& flag, bool on) {
    const bool was = On();
    flag = on;
    if (On() != was) OnChanged.Raise();
}
} // namespace

bool On() {
    return gCommandLine || gKept;
}
bool Kept() {
    return gKept;
}
void SetCommandLine(bool on) {
    Set(gCommandLine, on);
}
void SetKept(bool on) {
    Set(gKept, on);
    PrefsStore::SetInt(PrefsKey, on ? 1 : 0);
    PrefsStore::Flush();
}
void Load() {
    Set(gKept, PrefsStore::GetInt(PrefsKey, 0) != 0);
}
void Reset() {
    gCommandLine = gKept = false;
}

} // namespace DevMode
