#include "backend/InputScript.h"

#include "platform/input/Input.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

bool LoadInputScript(const std::filesystem::path& file, std::vector<ScriptEvent>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open the input script";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto where = file.string() + ":" + std::to_string(number) + ": ";
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = where + "expected one JSON object per line";
            return false;
        }
        ScriptEvent e;
        auto num = [&](const char* key, double& v) {
            if (!j.contains(key) || !j[key].is_number()) {
                error = where + "\"" + key + "\": expected a number";
                return false;
            }
            v = j[key].get<double>();
            return true;
        };
        double x = 0, y = 0;
        if (!num("t", e.t) || !num("x", x) || !num("y", y)) return false;
        if (e.t < 0) {
            error = where + "\"t\": expected a time >= 0";
            return false;
        }
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        std::string type = j.value("type", std::string());
        if (type == "down")
            e.type = ScriptEvent::Down;
        else if (type == "move")
            e.type = ScriptEvent::Move;
        else if (type == "up")
            e.type = ScriptEvent::Up;
        else {
            error = where + "\"type\": expected \"down\", \"move\" or \"up\"";
            return false;
        }
        if (j.contains("finger")) {
            if (!j["finger"].is_number_integer() || j["finger"].get<int>() < 0) {
                error = where + "\"finger\": expected an integer >= 0";
                return false;
            }
            e.finger = j["finger"].get<int>();
        }
        out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return true;
}

void QueueScriptEvents(const std::vector<ScriptEvent>& events, size_t& next, double time) {
    while (next < events.size() && events[next].t <= time + 1e-9) {
        const ScriptEvent& e = events[next++];
        if (e.finger >= 0) {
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
}
