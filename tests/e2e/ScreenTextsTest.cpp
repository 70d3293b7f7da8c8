// The real binary, headless, at the phone sizes and the window's, read through the report's "texts"
// (every text of the last frame): for a new player, the maxed overview, a station's panel at its last
// level and an upgrade the player cannot afford — no interactive texts overlap, every text is inside
// the screen and at least 12 CSS pixels on a phone, disabled prices read at 4.5:1, English shows no
// Chinese character, and the developer tools show only with --dev.
#include "ScreenProbe.h"
#include "TestState.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"
#include "scene/LevelVisuals.h"
#include "tube/TubesMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Size {
    const char* name;
    int width, height;
    float cssRatio; // device pixels per CSS pixel on a phone; 0: a desktop window
};
const std::vector<Size> Sizes = {{"360x740 CSS at 2", 720, 1480, 2},
                                 {"360x740 CSS at 3", 1080, 2220, 3},
                                 {"412x915 CSS at 2.625", 1082, 2402, 2.625f},
                                 {"1080x1920", 1080, 1920, 0},
                                 {"540x960", 540, 960, 0}};

class ScreenTexts : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("jl-e2e-screen-" + std::to_string(getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh save directory; `finished` skips the first-run tutorial with no gold at all.
    void FreshSave(bool finished) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!finished) return;
        ASSERT_TRUE(SaveStore::Open(SaveDirectory::SaveFile(dir)));
        SaveStore::Save("IsTutorialFinished", true);
        SaveStore::Save("GoldAmount", uint64_t{0});
        SaveStore::Close();
    }
    void Taps(const std::vector<std::pair<double, glm::vec2>>& taps) {
        std::ofstream out(dir / "taps.jsonl");
        for (const auto& [t, p] : taps)
            out << Json{{"t", t}, {"type", "down"}, {"x", p.x}, {"y", p.y}}.dump() << "\n"
                << Json{{"t", t + 0.1}, {"type", "up"}, {"x", p.x}, {"y", p.y}}.dump() << "\n";
    }
    Json Run(const Size& s, const std::string& args) {
        const fs::path report = dir / "report.json";
        fs::remove(report);
        std::string cmd = std::string(JL_BINARY) + " --headless --size " + std::to_string(s.width) + "x" +
                          std::to_string(s.height) + " " + args + " --report '" + report.string() + "'";
        if (fs::exists(dir / "taps.jsonl")) cmd += " --input '" + (dir / "taps.jsonl").string() + "'";
        cmd += " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(report);
        return Json::parse(in, nullptr, false)["texts"];
    }
    fs::path dir;
};

std::vector<float> Rect(const Json& t) {
    return t["rect"].get<std::vector<float>>();
}

double Luminance(const Json& c) {
    double l[3];
    for (int i = 0; i < 3; ++i) {
        const double v = c[i].get<double>();
        l[i] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

// The text's colour over its background, as WCAG measures it.
double Contrast(const Json& t) {
    Json fg = t["colour"];
    const Json& bg = t["background"];
    const double a = fg[3].get<double>();
    for (int i = 0; i < 3; ++i)
        fg[i] = fg[i].get<double>() * a + bg[i].get<double>() * (1 - a);
    const double x = Luminance(fg), y = Luminance(bg);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

Json FloorColour() {
    const glm::vec4 f = FloorColor;
    const auto r = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
    return {r(f.r), r(f.g), r(f.b), r(f.a)};
}

bool HasCjk(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0xE3 && c <= 0xE9) return true; // lead bytes of U+3000..U+9FFF
    return false;
}

void ExpectNoInteractiveOverlap(const Json& texts);

// What every screen must hold, whatever it shows.
void ExpectReadable(const Json& texts, const Size& s) {
    ASSERT_TRUE(texts.is_array());
    for (const Json& t : texts) {
        const std::string text = t["text"];
        const std::vector<float> r = Rect(t);
        SCOPED_TRACE(text);
        EXPECT_TRUE(r[0] >= -1 && r[1] >= -1 && r[0] + r[2] <= s.width + 1 && r[1] + r[3] <= s.height + 1)
            << "outside the screen: " << t["rect"];
        if (s.cssRatio > 0) {
            EXPECT_GE(t["size"].get<float>(), 12 * s.cssRatio - 0.5f) << "smaller than 12 CSS px";
        }
        EXPECT_FALSE(HasCjk(text)) << "Chinese under --lang en";
        // A text with a shadow parts from its shadow and the shadow from the ground, fading or not (gold
        // pops, hints); straight on the floor without one, it parts from the floor by itself.
        if (t.contains("shadow")) {
            Json opaque = t, shadow = t;
            opaque["colour"][3] = 1;
            opaque["background"] = t["shadow"];
            shadow["colour"] = t["shadow"];
            shadow["colour"][3] = 1;
            EXPECT_GE(Contrast(opaque), 3) << t;
            EXPECT_GE(Contrast(shadow), 3) << "the shadow on its ground: " << t;
        } else if (t["background"] == FloorColour() && t["colour"][3].get<double>() > 0.5) {
            EXPECT_GE(Contrast(t), 3) << t;
        }
    }
    ExpectNoInteractiveOverlap(texts);
}

void ExpectNoInteractiveOverlap(const Json& texts) {
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (!texts[i]["interactive"] || !texts[j]["interactive"]) continue;
            const std::vector<float> a = Rect(texts[i]), b = Rect(texts[j]);
            const bool overlap =
                a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
            EXPECT_FALSE(overlap) << texts[i]["text"] << " over " << texts[j]["text"];
        }
}

const Json* Find(const Json& texts, const std::string& text) {
    for (const Json& t : texts)
        if (t["text"] == text) return &t;
    return nullptr;
}

TEST_F(ScreenTexts, EveryScreenReadsAtEveryPhoneSize) {
    for (const Size& s : Sizes) {
        SCOPED_TRACE(s.name);
        const PlateAndMachine p = ProbePlateAndMachine({s.width, s.height});

        FreshSave(false);
        ExpectReadable(Run(s, "--seconds 1.5 --lang en --save-dir '" + dir.string() + "'"), s);

        FreshSave(false);
        const Json overview =
            Run(s, "--seconds 3 --lang en --preset maxed --save-dir '" + dir.string() + "'");
        ExpectReadable(overview, s);
        EXPECT_NE(Find(overview, "MAX"), nullptr);

        Taps({{1.0, p.machine}});
        const Json last = Run(s, "--seconds 3 --lang en --preset maxed --save-dir '" + dir.string() + "'");
        ExpectReadable(last, s);
        const Json* max = Find(last, "Upgrade") ? nullptr : Find(last, "MAX");
        ASSERT_TRUE(max) << "the panel's button at the last level reads MAX alone";
        for (const Json& t : last) {
            if (t["text"] == "MAX" && t["interactive"]) {
                EXPECT_GE(Contrast(t), 4.5) << t;
            }
        }

        FreshSave(true);
        Taps({{0.8, p.plate}, {1.8, p.machine}});
        const Json poor = Run(s, "--seconds 3.5 --lang en --save-dir '" + dir.string() + "'");
        ExpectReadable(poor, s);
        const Json* label = Find(poor, "Upgrade");
        ASSERT_TRUE(label) << "no upgrade panel";
        int prices = 0; // the disabled upgrade button's texts: its label and the price
        for (const Json& t : poor) {
            if (!t["interactive"] || t["text"] == "Back" || t["text"] == "⚙") continue;
            EXPECT_GE(Contrast(t), 4.5) << t;
            prices += t["text"] != "Upgrade";
        }
        EXPECT_EQ(prices, 1) << "the unaffordable price is not shown";
        fs::remove(dir / "taps.jsonl");
    }
}

TEST_F(ScreenTexts, ChineseAndTheDeveloperToolsOnlyWhenAskedFor) {
    const Size& s = Sizes.front();
    FreshSave(false);
    const Json zh = Run(s, "--seconds 3 --lang zh --preset maxed --save-dir '" + dir.string() + "'");
    EXPECT_NE(Find(zh, "最大等级"), nullptr);
    EXPECT_EQ(Find(zh, "MAX"), nullptr);
    EXPECT_EQ(Find(zh, "DevMenu"), nullptr);
    const Json dev = Run(s, "--seconds 1 --dev --lang en --save-dir '" + dir.string() + "'");
    EXPECT_NE(Find(dev, "DevMenu"), nullptr);
    ExpectNoInteractiveOverlap(dev); // the developer's button keeps off the game's
}

} // namespace
