#include "app/AppOptions.h"

#include <charconv>
#include <cmath>

namespace {

template <class T> bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            double v = std::stod(s, &used);
            if (used != s.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

} // namespace

std::string AppUsage() {
    return "usage: jellyline [options]\n"
           "  --headless            run without a window\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S simulated seconds\n"
           "  --dt S                fixed frame time (headless default 1/60)\n"
           "  --seed N              seed of the game's random numbers (default 1)\n"
           "  --save-dir DIR        where progress is kept (default $XDG_DATA_HOME/jellyline)\n"
           "  --size WxH            screen size in pixels (headless default 1080x1920, window 540x960)\n"
           "  --fullscreen          window mode: fill the screen\n"
           "  --input FILE          scripted pointer events, JSON lines "
           "{\"t\":1.25,\"type\":\"down\",\"x\":540,\"y\":900}\n"
           "  --bot                 play like a player\n"
           "  --report FILE         write the state at the end as JSON\n"
           "  --screenshot FILE     window mode: save a PNG of the frame at --at seconds, then stop\n"
           "  --at S                time of the screenshot (default 1)\n"
           "  --level FILE          scene data to load instead of data/level.json\n"
           "  --help                this text\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 0)
                return error = "--frames: expected a whole number >= 0, got '" + v + "'", std::nullopt;
            o.frames = n;
        } else if (a == "--seconds" || a == "--dt" || a == "--at") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            bool positive = a == "--dt";
            if (!ParseNumber(v, s) || s < 0 || (positive && s <= 0))
                return error = a + ": expected a number " + (positive ? "> 0" : ">= 0") + ", got '" + v + "'",
                       std::nullopt;
            if (a == "--seconds") o.seconds = s;
            if (a == "--dt") o.dt = s;
            if (a == "--at") o.screenshotAt = s;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.seed))
                return error = "--seed: expected a whole number >= 0, got '" + v + "'", std::nullopt;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384)
                return error = "--size: expected WxH with 16..16384 pixels each, got '" + v + "'",
                       std::nullopt;
            o.width = w;
            o.height = h;
        } else if (a == "--save-dir" || a == "--input" || a == "--report" || a == "--screenshot" ||
                   a == "--level") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return error = a + " needs a non-empty path", std::nullopt;
            if (a == "--save-dir") o.saveDir = v;
            if (a == "--input") o.inputScript = v;
            if (a == "--report") o.report = v;
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--level") o.levelData = v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs the window (drop --headless; SDL_VIDEODRIVER=offscreen works without a "
                "display)";
        return std::nullopt;
    }
    return o;
}
