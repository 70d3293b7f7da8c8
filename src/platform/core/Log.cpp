/*
 * Holds the process-wide log state behind one accessor. Write counts each line, prints it if level
 * and quiet mode allow, and then stores it in a bounded queue, so the counts and the capture do
 * not depend on the print settings.
 */
#include "platform/core/Log.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <deque>

namespace {

struct LogState {
    std::deque<LogLine> lines;
    LogLevel printLevel = LogLevel::Info;
    bool quiet = false;
    // Indexed by the numeric value of LogLevel, so a new level needs a larger array.
    std::array<int64_t, 4> counts{};
    // Taken when State() first runs, which makes line times relative to the first use of the log.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

LogState& State() {
    static LogState s;
    return s;
}

const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

namespace Log {

void Write(LogLevel level, std::string text) {
    LogState& s = State();
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    s.counts[static_cast<size_t>(level)]++;
    if (!s.quiet && level >= s.printLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    // The text is moved away here, so printing has to come first.
    s.lines.push_back({level, t, std::move(text)});
    if (s.lines.size() > Capacity) s.lines.pop_front();
}

std::vector<LogLine> Lines() {
    return {State().lines.begin(), State().lines.end()};
}
// Empties the capture but leaves the per-level counts running.
void ClearCapture() {
    State().lines.clear();
}
void SetPrintLevel(LogLevel level) {
    State().printLevel = level;
}
void SetQuiet(bool quiet) {
    State().quiet = quiet;
}
bool Prints(LogLevel level) {
    return !State().quiet && level >= State().printLevel;
}
int64_t Count(LogLevel level) {
    return State().counts[static_cast<size_t>(level)];
}

} // namespace Log
