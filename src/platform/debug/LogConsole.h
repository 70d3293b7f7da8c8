// LogConsole: the in-game log window over Log::Lines() — level filter, clear, follows new lines.
//
//   LogConsole::Toggle();          // the developer menu's "Logs" action
//   LogConsole::Draw();            // once per frame (the window backend does it); nothing when closed
//
// Cost: while open, one copy of the captured lines per frame (at most Log::Capacity).
#pragma once

namespace LogConsole {

void Open();
void Close();
void Toggle();
bool IsOpen();
void Draw();

} // namespace LogConsole
