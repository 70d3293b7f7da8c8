/*
 * Turns JSON-lines text into a time-sorted list of events, then replays that list into Input as
 * time passes. Loading reads the file and hands its text to the parser, which stops at the first
 * bad line. Replay walks the list with a cursor the caller keeps and stops at the first event
 * still in the future, so it depends on the sort done at parse time. Pointer events go to Input;
 * focus events go back to the caller instead.
 */
#include "backend/InputScript.h"

#include "platform/core/InputFile.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// One line's event, or false with `error` naming the field.
bool ReadEvent(const nlohmann::json& j, const std::string& where, ScriptEvent& e, std::string& error) {
    // Writes `v` only on success; on failure `error` is already complete, so callers just return
    // false.
    auto num = [&](const char* key, double& v) {
        // Screen pixels and seconds: anything a float holds.
        if (!j.contains(key) || !j[key].is_number()) {
            error = where + "\"" + key + "\": expected a number";
            return false;
        }
        // 1e39 fits a double but not a float, so it is refused here, before x and y are narrowed
        // below.
        if (!(std::fabs(j[key].get<double>()) <= FLT_MAX)) {
            error = where + "\"" + key + "\": expected a number from " +
                    (key == std::string_view("t") ? "0" : "-3.4e38") + " to 3.4e38";
            return false;
        }
        v = j[key].get<double>();
        return true;
    };
    if (!num("t", e.t)) return false;
    if (e.t < 0) {
        error = where + "\"t\": expected a time >= 0";
        return false;
    }
    // A missing or non-string type becomes "", which matches no branch and ends in the type error;
    // get<std::string>() on a number would throw.
    const std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
    if (type == "focus-lost") {
        e.type = ScriptEvent::FocusLost;
        return true;
    }
    if (type == "focus-gained") {
        e.type = ScriptEvent::FocusGained;
        if (!num("away", e.away)) return false;
        if (e.away < 0) {
            error = where + "\"away\": expected seconds >= 0";
            return false;
        }
        return true;
    }
    if (type == "down")
        e.type = ScriptEvent::Down;
    else if (type == "move")
        e.type = ScriptEvent::Move;
    else if (type == "up")
        e.type = ScriptEvent::Up;
    else {
        error = where + "\"type\": expected \"down\", \"move\", \"up\", \"focus-lost\" or \"focus-gained\"";
        return false;
    }
    double x = 0, y = 0;
    if (!num("x", x) || !num("y", y)) return false;
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    if (j.contains("finger")) {
        const nlohmann::json& f = j["finger"];
        // -1 is refused because replay takes a negative finger for the mouse, and 2147483648
        // because it would not fit the int. Without the key, `finger` keeps its default of -1.
        const bool fits = f.is_number_unsigned()
                              ? f.get<uint64_t>() <= INT_MAX
                              : f.is_number_integer() && f.get<int64_t>() >= 0 && f.get<int64_t>() <= INT_MAX;
        if (!fits) {
            error = where + "\"finger\": expected an integer >= 0";
            return false;
        }
        e.finger = f.get<int>();
    }
    return true;
}

} // namespace

bool ParseInputScript(std::string_view text, std::string_view source, std::vector<ScriptEvent>& out,
                      std::string& error) {
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped after being counted, so messages still give the line's place in
        // the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string where = std::string(source) + ":" + std::to_string(number) + ": ";
        // With exceptions off, malformed JSON comes back as a discarded value, tested next.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = where + "expected one JSON object per line";
            return false;
        }
        ScriptEvent e;
        if (!ReadEvent(j, where, e, error)) return false;
        out.push_back(e);
    }
    // Stable, so events with equal t keep their file order: a down and an up both at t = 1 stay a
    // click.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return true;
}

bool LoadInputScript(const std::filesystem::path& file, std::vector<ScriptEvent>& out, std::string& error) {
    std::string text;
    if (!ReadInputFile(file, text, error)) {
        error += " (the input script)";
        return false;
    }
    return ParseInputScript(text, file.string(), out, error);
}

ScriptFocus QueueScriptEvents(const std::vector<ScriptEvent>& events, size_t& next, double time) {
    ScriptFocus focus;
    // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to just under
    // 1, and an event at t = 1 is still due then.
    while (next < events.size() && events[next].t <= time + 1e-9) {
        const ScriptEvent& e = events[next++];
        if (e.type == ScriptEvent::FocusLost) {
            focus.lost = true;
        } else if (e.type == ScriptEvent::FocusGained) {
            focus.gained = true;
            // Two gains in one call, 60 s and 3600 s, report 3660.
            focus.away += e.away;
        } else if (e.finger >= 0) {
            TouchPhase phase = e.type == ScriptEvent::Down   ? TouchPhase::Began
                               : e.type == ScriptEvent::Move ? TouchPhase::Moved
                                                             : TouchPhase::Ended;
            Input::QueueTouch(e.finger, phase, e.x, e.y);
        } else if (e.type == ScriptEvent::Move) {
            Input::QueueMouseMove(e.x, e.y);
        } else {
            Input::QueueMouseButton(0, e.type == ScriptEvent::Down, e.x, e.y);
        }
    }
    return focus;
}
