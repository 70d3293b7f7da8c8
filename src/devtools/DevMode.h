// DevMode: whether the developer tools show on screen — the developer menu button and the income
// counter. On with --dev, or with the debug menu's switch, which the preferences keep.
//
//   DevMode::SetCommandLine(options.dev);  DevMode::Load();   // the app, once the stores are open
//   if (DevMode::On()) DebugGui::Button(...);
//   DevMode::SetKept(true);                                   // the debug menu's switch
//
// Cost: a flag read.
#pragma once

#include "platform/core/Event.h"

namespace DevMode {

bool On();
bool Kept(); // the debug menu's switch
void SetCommandLine(bool on);
void SetKept(bool on); // written to the preferences at once
void Load();           // the switch from the preferences
void Reset();          // both off (tests)
inline Event<> OnChanged;

inline constexpr const char* PrefsKey = "developerTools";

} // namespace DevMode
