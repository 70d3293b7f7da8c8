// Log: levelled log lines, printed to stderr and kept in memory for the log console.
//
//   Log::Info("OnLevelStart: ", id);          // arguments are streamed one after another
//   for (const LogLine& l : Log::Lines()) ...
//
// Cost: one string build and one push per line; the capture keeps the last Capacity lines.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    double time; // seconds since the process started
    std::string text;
};

namespace Log {

void Write(LogLevel level, std::string text);

// The captured lines, oldest first (at most Capacity).
std::vector<LogLine> Lines();
inline constexpr size_t Capacity = 2000;
void ClearCapture();
// Lines below this level are not printed (they are still captured). Default Info.
void SetPrintLevel(LogLevel level);
// Silences stderr entirely (tests); lines are still captured.
void SetQuiet(bool quiet);
// True when a line of this level reaches stderr: lets a caller skip building an expensive debug line.
bool Prints(LogLevel level);
// Lines of exactly this level written since start.
int64_t Count(LogLevel level);

template <class... A> std::string Concat(A&&... a) {
    std::ostringstream s;
    (s << ... << std::forward<A>(a));
    return s.str();
}
template <class... A> void Debug(A&&... a) {
    Write(LogLevel::Debug, Concat(std::forward<A>(a)...));
}
template <class... A> void Info(A&&... a) {
    Write(LogLevel::Info, Concat(std::forward<A>(a)...));
}
template <class... A> void Warning(A&&... a) {
    Write(LogLevel::Warning, Concat(std::forward<A>(a)...));
}
template <class... A> void Error(A&&... a) {
    Write(LogLevel::Error, Concat(std::forward<A>(a)...));
}

} // namespace Log
