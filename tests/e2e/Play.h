// What the tests do as a player does it: frames, taps and swipes through the real pointer path of a
// scene they drive frame by frame, and where on screen a UI element is; pointer scripts for the real
// binary (--input) and a headless run of it (--report); a test over a fresh save store. Nothing here
// knows the game (its screen points are in ScreenProbe.h).
//
//   play::Tap(*scene, play::Centre(rect));
//   play::Script s(dir / "input.jsonl");  s.Tap(0.8, at);  s.Swipe(4.0, from, to);
//   const Json r = play::RunGame(dir, "--seconds 8 --input '" + (dir / "input.jsonl").string() + "'");
#pragma once

#include "../TestState.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <glm/vec2.hpp>

namespace play {

inline constexpr float FrameTime = 1 / 60.f;

// `n` frames of `dt`, each applying the pointer events queued before it.
inline void Frames(Scene& scene, int n, float dt = FrameTime) {
    for (int i = 0; i < n; ++i) {
        Input::BeginFrame();
        scene.Tick(dt);
        scene.EndFrame();
    }
}
inline void Press(Scene& scene, glm::vec2 p, float dt = FrameTime) {
    Input::QueueMouseButton(0, true, p.x, p.y);
    Frames(scene, 1, dt);
}
inline void Release(Scene& scene, glm::vec2 p, float dt = FrameTime) {
    Input::QueueMouseButton(0, false, p.x, p.y);
    Frames(scene, 1, dt);
}
// A press in one frame, the release in the next.
inline void Tap(Scene& scene, glm::vec2 p, float dt = FrameTime) {
    Press(scene, p, dt);
    Release(scene, p, dt);
}
// A press at `from`, `moves` moves one a frame evenly between, the release at `to`.
inline void Swipe(Scene& scene, glm::vec2 from, glm::vec2 to, int moves = 3, float dt = FrameTime) {
    Press(scene, from, dt);
    for (int i = 1; i <= moves; ++i) {
        const glm::vec2 p = from + (to - from) * (float(i) / float(moves + 1));
        Input::QueueMouseMove(p.x, p.y);
        Frames(scene, 1, dt);
    }
    Release(scene, to, dt);
}

// The centre of a UI element on screen, as laid out now: the layout may move, the tap follows it.
inline glm::vec2 Centre(const RectTransform& rt) {
    Canvas::ForceUpdateCanvases();
    glm::vec2 c[4];
    rt.GetScreenCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

// Pointer events for the real binary's --input, one JSON line each.
class Script {
public:
    explicit Script(const std::filesystem::path& file) : out(file) {}

    void Event(double t, const char* type, glm::vec2 p) {
        out << nlohmann::json{{"t", t}, {"type", type}, {"x", p.x}, {"y", p.y}}.dump() << "\n";
    }
    void Tap(double t, glm::vec2 p) {
        Event(t, "down", p);
        Event(t + 0.1, "up", p);
    }
    // A press at `t`, `moves` moves `step` seconds apart evenly between, the release at t + 0.2.
    void Swipe(double t, glm::vec2 from, glm::vec2 to, int moves = 4, double step = 0.04) {
        Event(t, "down", from);
        for (int i = 1; i <= moves; ++i)
            Event(t + step * i, "move", from + (to - from) * (float(i) / float(moves + 1)));
        Event(t + 0.2, "up", to);
    }

private:
    std::ofstream out;
};

// The real binary, headless, with `args`, keeping its progress in `saveDir` (else `dir`): its report
// (dir/report.json), discarded when it wrote none. Its log is added to dir/log.txt.
inline nlohmann::json RunGame(const std::filesystem::path& dir, const std::string& args,
                              const std::filesystem::path& saveDir = {}) {
    const std::filesystem::path report = dir / "report.json";
    std::filesystem::remove(report);
    const std::string cmd = std::string(JL_BINARY) + " --headless " + args + " --save-dir '" +
                            (saveDir.empty() ? dir : saveDir).string() + "' --report '" + report.string() +
                            "' 2>>'" + (dir / "log.txt").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A test over a real save store (save.db in a fresh directory) and the scene it builds, which goes
// before the store closes.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        dir = FreshTestDirectory();
        ASSERT_TRUE(SaveStore::Open(dir / "save.db"));
    }
    void TearDown() override {
        scene.reset();
        SaveStore::Close();
        std::filesystem::remove_all(dir);
        ResetProcessState();
    }

    void Frames(int n, float dt = FrameTime) { play::Frames(*scene, n, dt); }
    void Tap(glm::vec2 p) { play::Tap(*scene, p); }

    std::filesystem::path dir;
    std::unique_ptr<Scene> scene;
};

} // namespace play
