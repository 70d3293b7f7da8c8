// InputScript: scripted pointer events (headless runs, and screenshots of the window), one JSON object per
// line:
//   {"t":1.25,"type":"down|move|up","x":540,"y":900}            mouse (left button)
//   {"t":1.25,"type":"down","x":540,"y":900,"finger":0}          a touch of that finger
//   {"t":3,"type":"focus-lost"}                                  the game goes to the background
//   {"t":4,"type":"focus-gained","away":3600}                    back after 3600 s (the wall clock jumps)
// t is seconds since start, x/y are screen pixels with the origin at the bottom left.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ScriptEvent {
    double t = 0;
    enum Type { Down, Move, Up, FocusLost, FocusGained } type = Down;
    float x = 0, y = 0;
    double away = 0; // FocusGained: seconds spent in the background
    int finger = -1; // -1: the mouse
};

// Reads and validates the whole file (events sorted by time). On error returns false and names
// the file, line and problem in `error`.
bool LoadInputScript(const std::filesystem::path& file, std::vector<ScriptEvent>& out, std::string& error);

// The same from text; `source` names it in messages.
bool ParseInputScript(std::string_view text, std::string_view source, std::vector<ScriptEvent>& out,
                      std::string& error);

struct ScriptFocus {
    bool lost = false;
    bool gained = false;
    double away = 0; // the gains' time away, summed
};

// Queues every pointer event with t <= time into Input, advancing `next`; says which focus events were
// among them.
ScriptFocus QueueScriptEvents(const std::vector<ScriptEvent>& events, size_t& next, double time);
