/*
 * Turns the command line into an AppOptions and prints the usage text, both from one table of
 * options. Each row carries a setter that checks the text of a value and either stores it or
 * returns the reason it cannot. MakeParser hands the rows to CLI11 as callbacks that write
 * straight into the options object, so that object must outlive the parser. ParseAppOptions runs
 * the parser, turns its exceptions into one line of error, and checks last for unknown arguments
 * and for options that do not go together.
 */
#include "app/AppOptions.h"

#include "scene/Presets.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The whole text must be the number: "12x" and an empty text fail. Integers go through from_chars,
// which takes no leading space or plus sign, and no minus for an unsigned type, so --seed refuses
// "-1".
template <class T> bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            // stod stops at the first character it cannot use and also reads "inf" and "nan",
            // hence the two checks below. Text that is no number, or one out of range, throws and
            // ends in the catch.
            double v = std::stod(s, &used);
            if (used != s.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        // With trailing characters `out` is already changed when this returns false: "12x" leaves
        // 12 there.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

// Takes the option's value into the options, or says why not (the option's name is added in front).
using Setter = std::function<std::string(const std::string& value, AppOptions& o)>;

// One command-line option. The parser and the usage text are both made from this table.
struct OptionRow {
    const char* names; // CLI11 form: "-h,--help"
    const char* value; // the value's name in the usage text; empty for a flag
    const char* help;
    // An empty result means the value was taken; anything else is the reason it was refused.
    Setter set;
};

// The value is ignored, since a flag has none; the setter can only turn the field on.
Setter Flag(bool AppOptions::*field) {
    return [field](const std::string&, AppOptions& o) {
        o.*field = true;
        return std::string();
    };
}

// An empty path in the options stands for an option not given, so an empty value is refused here
// instead of being taken for that.
Setter Path(std::filesystem::path AppOptions::*field) {
    return [field](const std::string& v, AppOptions& o) {
        if (v.empty()) return std::string("needs a non-empty path");
        o.*field = v;
        return std::string();
    };
}

// Serves both kinds of field: the caller passes the one it has and nullptr for the other. NaN and
// infinity do not reach the range check, as ParseNumber refuses them.
Setter Seconds(double AppOptions::*plain, std::optional<double> AppOptions::*optional) {
    return [=](const std::string& v, AppOptions& o) {
        double s = 0;
        if (!ParseNumber(v, s) || s < 0) return "expected a number >= 0, got '" + v + "'";
        if (plain) o.*plain = s;
        if (optional) o.*optional = s;
        return std::string();
    };
}

// Built once, on first use, and kept until the program ends. MakeParser relies on that: its
// callbacks hold references to the rows.
const std::vector<OptionRow>& Rows() {
    static const std::vector<OptionRow> rows = {
        {"--headless", "", "run without a window", Flag(&AppOptions::headless)},
        {"--frames", "N", "stop after N frames",
         [](const std::string& v, AppOptions& o) {
             int64_t n = 0;
             // Zero is allowed: the frame loop then ends before its first frame.
             if (!ParseNumber(v, n) || n < 0) return "expected a whole number >= 0, got '" + v + "'";
             o.frames = n;
             return std::string();
         }},
        {"--seconds", "S", "stop after S simulated seconds", Seconds(nullptr, &AppOptions::seconds)},
        {"--dt", "S", "fixed frame time, 0.0001..1 (headless default 1/60)",
         [](const std::string& v, AppOptions& o) {
             // Below a tenth of a millisecond a run of seconds never ends; above a second it is no frame.
             double s = 0;
             if (!ParseNumber(v, s) || s < 1e-4 || s > 1)
                 return "expected a number from 0.0001 to 1, got '" + v + "'";
             o.dt = s;
             return std::string();
         }},
        {"--seed", "N", "seed of the game's random numbers (default 1)",
         [](const std::string& v, AppOptions& o) {
             // Parsed straight into the field. A failure may leave part of a number there, but the
             // whole AppOptions is then dropped.
             if (!ParseNumber(v, o.seed)) return "expected a whole number >= 0, got '" + v + "'";
             return std::string();
         }},
        {"--clock", "T",
         "start the wall clock at T (UTC seconds); it then advances with the game's time, so a run replays",
         [](const std::string& v, AppOptions& o) {
             int64_t t = 0;
             // Up to the year 5000: far enough for any test, and seconds a double holds exactly.
             if (!ParseNumber(v, t) || t < 0 || t > 95'617'584'000)
                 return "expected whole UTC seconds from 0 to 95617584000, got '" + v + "'";
             o.clock = t;
             return std::string();
         }},
        {"--save-dir", "DIR", "where progress is kept (default $XDG_DATA_HOME/jellyline)",
         [](const std::string& v, AppOptions& o) {
             // saveDir is an optional, which Path cannot point to, so the same check is made here.
             if (v.empty()) return std::string("needs a non-empty path");
             o.saveDir = v;
             return std::string();
         }},
        {"--size", "WxH", "screen size in pixels (headless default 1080x1920, window 540x960)",
         [](const std::string& v, AppOptions& o) {
             const auto x = v.find('x');
             int w = 0, h = 0;
             // Splits at the first x: "1080x1920" gives 1080 and 1920, while "10x20x30" leaves
             // "20x30" for the height, which fails. Both sides are checked before either is
             // stored, so a width of 0 still means that no size was given.
             if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                 !ParseNumber(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384)
                 return "expected WxH with 16..16384 pixels each, got '" + v + "'";
             o.width = w;
             o.height = h;
             return std::string();
         }},
        {"--fullscreen", "", "window mode: fill the screen", Flag(&AppOptions::fullscreen)},
        {"--input", "FILE",
         "scripted events, JSON lines {\"t\":1.25,\"type\":\"down\",\"x\":540,\"y\":900} (down, move, up; "
         "focus-lost without x, y; focus-gained with \"away\":S seconds, which the wall clock skips)",
         Path(&AppOptions::inputScript)},
        {"--bot", "", "a built-in player plays through the pointer (repeatable with --seed)",
         Flag(&AppOptions::bot)},
        {"--report", "FILE", "write the state at the end as JSON", Path(&AppOptions::report)},
        {"--timeline", "FILE",
         "write CSV, one row per simulated second: time, gold, gems, vault coins, per line bought, "
         "station upgrade indices, products sold",
         Path(&AppOptions::timeline)},
        {"--stats", "FILE",
         "write CSV, one row per simulated minute: frames, mean frame CPU ms, awake and total physics "
         "bodies, resident MB (scripts/long-run)",
         Path(&AppOptions::stats)},
        {"--screenshot", "FILE", "window mode: save a PNG of the frame at --at seconds, then stop",
         Path(&AppOptions::screenshot)},
        {"--at", "S", "time of the screenshot (default 1)", Seconds(&AppOptions::screenshotAt, nullptr)},
        {"--preset", "NAME",
         "start from ready-made progress: maxed (every line bought, every station at its last upgrade, "
         "containers full); in a temporary save directory that the run removes, unless --save-dir",
         [](const std::string& v, AppOptions& o) {
             const std::vector<std::string_view>& names = PresetNames();
             if (std::find(names.begin(), names.end(), v) == names.end()) {
                 std::string known;
                 for (std::string_view n : names)
                     known += (known.empty() ? "" : ", ") + std::string(n);
                 return "expected one of " + known + ", got '" + v + "'";
             }
             o.preset = v;
             return std::string();
         }},
        {"--level", "FILE", "scene data to load instead of data/level.json", Path(&AppOptions::levelData)},
        {"--verbose", "", "print debug lines too (each save commit with a digest of the store)",
         Flag(&AppOptions::verbose)},
        {"-h,--help", "", "this text", Flag(&AppOptions::help)},
    };
    return rows;
}

// The parser for the table, writing into `o`. Extras are allowed so that they can be named as unknown.
std::unique_ptr<CLI::App> MakeParser(AppOptions& o) {
    auto app = std::make_unique<CLI::App>("", "jellyline");
    // Without arguments this removes CLI11's own help flag. The table's "-h,--help" would clash
    // with it, and here help only sets a field for the caller to act on.
    app->set_help_flag();
    app->allow_extras();
    app->get_formatter()->column_width(24);
    app->get_formatter()->label("OPTIONS", "options");
    for (const OptionRow& row : Rows()) {
        // "-h,--help" gives "--help", the name used in error messages.
        const std::string name = CLI::detail::split(row.names, ',').back();
        if (*row.value == '\0') {
            app->add_flag_callback(
                row.names, [&o, &row] { row.set({}, o); }, row.help);
            continue;
        }
        // When an option is repeated the last value wins: "--seed 1 --seed 2" runs with 2.
        app->add_option_function<std::string>(
               row.names,
               [&o, &row, name](const std::string& v) {
                   // Throwing is how a callback stops the parse. ValidationError puts the name and
                   // a colon before the reason, so ParseAppOptions can pass its text on as it is.
                   if (std::string why = row.set(v, o); !why.empty()) throw CLI::ValidationError(name, why);
               },
               row.help)
            ->type_name(row.value)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    return app;
}

} // namespace

std::string AppUsage() {
    // The parser needs an object to bind its callbacks to, but nothing is parsed here, so none of
    // them runs.
    AppOptions unused;
    return MakeParser(unused)->help();
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    auto app = MakeParser(o);
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 takes them from the back
    try {
        // ArgumentMismatch is itself a ParseError, so its handler has to come before the general
        // one or it would not be reached.
        app->parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // A value option with nothing after it; CLI11's message opens with the option's name.
        const std::string what = e.what();
        // Keeps what stands before the colon, so a missing frame count reads "--frames needs a
        // value".
        error = what.substr(0, what.find(':')) + " needs a value";
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    // Words without a dash end up here too, as the table has no positional arguments. Only the
    // first one is named.
    if (const std::vector<std::string> extra = app->remaining(); !extra.empty()) {
        error = "unknown option '" + extra.front() + "'";
        return std::nullopt;
    }
    // Checked after the parse, when both options are known whichever came first.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs the window (drop --headless; SDL_VIDEODRIVER=offscreen works without a "
                "display)";
        return std::nullopt;
    }
    return o;
}
