/*
 * Shows the captured log lines in a debug window, with the open and filter flags kept in one
 * static State. Draw filters the lines anew on each call, so ticking the box also reveals debug
 * lines captured earlier.
 */
#include "platform/debug/LogConsole.h"

#include "platform/core/Log.h"
#include "platform/debug/DebugGui.h"

#include <cstdio>
#include <string>

namespace LogConsole {

namespace {
struct State {
    bool open = false;
    bool showDebug = false;
};
State& S() {
    static State s;
    return s;
}

glm::vec4 ColorOf(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return {0.6f, 0.6f, 0.65f, 1.f};
    case LogLevel::Info:
        return {0.92f, 0.92f, 0.92f, 1.f};
    case LogLevel::Warning:
        return {1.f, 0.8f, 0.3f, 1.f};
    case LogLevel::Error:
        return {1.f, 0.4f, 0.4f, 1.f};
    }
    return glm::vec4(1.f);
}
} // namespace

void Open() {
    S().open = true;
}
void Close() {
    S().open = false;
}
void Toggle() {
    S().open = !S().open;
}
bool IsOpen() {
    return S().open;
}

void Draw() {
    State& s = S();
    if (!s.open || !DebugGui::Available()) return;
    const glm::vec2 screen = DebugGui::ScreenSize();
    // On a screen of 1000 by 800 units the window starts at (50, 360) and measures 900 by 400.
    const DebugGui::Rect initial{screen.x * 0.05f, screen.y * 0.45f, screen.x * 0.9f, screen.y * 0.5f};
    // Passing the address of open lets the backend clear the same flag that Toggle and IsOpen use.
    if (DebugGui::BeginWindow("Logs", initial, &s.open)) {
        if (DebugGui::LayoutButton("Clear")) Log::ClearCapture();
        DebugGui::SameLine();
        DebugGui::Checkbox("Debug lines", &s.showDebug);
        DebugGui::Separator();
        DebugGui::BeginScrollRegion("lines");
        for (const LogLine& line : Log::Lines()) {
            if (line.level == LogLevel::Debug && !s.showDebug) continue;
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%8.2f  ", line.time);
            DebugGui::Text(std::string(stamp) + line.text, ColorOf(line.level));
        }
        DebugGui::EndScrollRegion();
    }
    // Stays outside the if because the pair must be closed even when BeginWindow returns false.
    DebugGui::EndWindow();
}

} // namespace LogConsole
