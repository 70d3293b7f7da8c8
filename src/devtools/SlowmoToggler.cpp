/*
 * Sets the global time scale outright, whatever it was before.
 */
#include "devtools/SlowmoToggler.h"

#include "platform/core/Time.h"

void SlowmoToggler::Slowmo(bool slowmo) {
    Time::SetTimeScale(slowmo ? 0.25f : 1.f);
}
