// Offscreen rendering through the window backend (SDL offscreen driver, EGL). Skips when no GL ES
// device can be created. Compares coarse features, not exact pixels.
#include "backend/Backend.h"
#include "backend/sdl_gl/GlRenderer.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/GeneratedSprites.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/TextDraw.h"
#include "platform/render/WorldText.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>

namespace {

constexpr int W = 180, H = 320;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;                       // rows top to bottom
    int Diff(const Picture& o, int x, int y) const { // x, y: pixels from the bottom left
        const size_t i =
            (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return std::abs(rgba[i] - o.rgba[i]) + std::abs(rgba[i + 1] - o.rgba[i + 1]) +
               std::abs(rgba[i + 2] - o.rgba[i + 2]);
    }
};

struct ScreenRect {
    float x0, y0, x1, y1;
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    ScreenRect Scaled(float s) const {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2 * s, hh = (y1 - y0) / 2 * s;
        return {cx - hw, cy - hh, cx + hw, cy + hh};
    }
};

// Share of the pixels inside (or outside) a rect where two pictures differ noticeably.
float ChangedShare(const Picture& a, const Picture& b, const ScreenRect& r, bool inside) {
    int changed = 0, total = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (r.Contains(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) != inside) continue;
            ++total;
            if (a.Diff(b, x, y) > 30) ++changed;
        }
    return total ? static_cast<float>(changed) / static_cast<float>(total) : 0.f;
}

class SdlGlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1); // never open a real window from a test
        Time::Reset();
        Input::Reset();
        backend_ = MakeSdlGlBackend();
        BackendOptions opts;
        opts.width = W;
        opts.height = H;
        opts.sizeGiven = true;
        std::string error;
        if (!backend_ || !backend_->Init(opts, error)) {
            backend_.reset();
            GTEST_SKIP() << "no EGL / GL ES 3 device for the offscreen driver: " << error;
        }
        scene_ = std::make_unique<Scene>();
        GameObject* cam = scene_->CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -5});
        cam->AddComponent<Camera>();
        GameObject* sun = scene_->CreateObject("Sun");
        sun->transform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
    }

    void TearDown() override {
        scene_.reset();
        backend_.reset();
    }

    Picture Shoot(const char* name) {
        FrameEvents ev;
        backend_->PollEvents(ev, 0);
        Input::BeginFrame();
        scene_->Tick(1 / 60.f);
        backend_->Render(*scene_);
        const auto file =
            std::filesystem::temp_directory_path() / ("jl_render_" + std::string(name) + ".png");
        std::string error;
        EXPECT_TRUE(backend_->SaveScreenshot(file, error)) << error;
        backend_->EndFrame();
        scene_->EndFrame();
        Picture p;
        int n = 0;
        uint8_t* data = stbi_load(file.string().c_str(), &p.w, &p.h, &n, 4);
        if (data) {
            p.rgba.assign(data, data + static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4);
            stbi_image_free(data);
        }
        return p;
    }

    GameObject* AddBox() {
        GameObject* box = scene_->CreateObject("Box");
        auto* r = box->AddComponent<MeshRenderer>();
        r->SetMesh(ProceduralMesh::Box({1, 1, 1}));
        r->material()->color = {1.f, 0.45f, 0.2f, 1.f};
        return box;
    }

    ScreenRect Projected(const GameObject* go) const {
        const Camera* cam = Camera::Main();
        const Bounds b = go->GetComponent<MeshRenderer>()->WorldBounds();
        ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            glm::vec3 s = cam->WorldToScreenPoint(c);
            r = {std::min(r.x0, s.x), std::min(r.y0, s.y), std::max(r.x1, s.x), std::max(r.y1, s.y)};
        }
        return r;
    }

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Scene> scene_;
};

TEST_F(SdlGlRenderTest, LitBoxCoversItsProjectedRegion) {
    const Picture sky = Shoot("sky");
    ASSERT_EQ(sky.w, W);
    GameObject* box = AddBox();
    const Picture shot = Shoot("box");
    ASSERT_EQ(shot.w, W);
    const ScreenRect rect = Projected(box);
    EXPECT_GT(ChangedShare(shot, sky, rect.Scaled(0.8f), true), 0.97f);
    EXPECT_LT(ChangedShare(shot, sky, rect.Scaled(1.15f), false), 0.01f);
    const RenderStats stats = backend_->LastRenderStats();
    EXPECT_GE(stats.drawCalls, 2); // sky and box (plus the shadow pass)
    EXPECT_GE(stats.triangles, 12);
}

TEST_F(SdlGlRenderTest, HiddenObjectDrawsNothing) {
    const Picture sky = Shoot("sky2");
    ASSERT_EQ(sky.w, W);
    struct Case {
        const char* name;
        void (*hide)(GameObject*);
    };
    const Case cases[] = {
        {"inactive object", [](GameObject* g) { g->SetActive(false); }},
        {"renderer switched off", [](GameObject* g) { g->GetComponent<MeshRenderer>()->SetEnabled(false); }},
        {"behind the camera",
         [](GameObject* g) {
             g->transform().SetPosition({0, 0, -10});
         }},
    };
    for (const Case& c : cases) {
        GameObject* box = AddBox();
        c.hide(box);
        const Picture shot = Shoot("hidden");
        EXPECT_EQ(ChangedShare(shot, sky, {0, 0, W, H}, true), 0.f) << c.name;
        scene_->DestroyImmediate(box);
    }
}

// The canvas pass with a hand-built draw list: images, masks and the inverted mask.
TEST_F(SdlGlRenderTest, CanvasImagesAndMasks) {
    GlRenderer gl;
    std::string error;
    ASSERT_TRUE(gl.Init(error)) << error;
    const auto panel = GeneratedSprites::Get("RoundedRect");
    const Rect2D big{20, 40, 140, 240}, small{60, 120, 60, 60};
    struct Case {
        const char* name;
        bool mask, inverted;
        ScreenRect inked, blank; // where red must be, and where it must not
    };
    const Case cases[] = {
        {"plain sliced image", false, false, {25, 45, 155, 275}, {0, 0, 15, 320}},
        {"masked content stays in the mask", true, false, {65, 125, 115, 175}, {25, 45, 55, 275}},
        {"inverted mask cuts a hole", true, true, {25, 90, 55, 230}, {65, 125, 115, 175}},
    };
    for (const Case& c : cases) {
        RenderFrame frame;
        frame.clearColor = {0, 0, 0, 1};
        ImageDraw content{.rect = big, .sprite = panel, .color = {1, 0, 0, 1}, .type = ImageType::Sliced};
        if (c.inverted) content.stencilComp = StencilCompare::NotEqual;
        if (c.mask) {
            frame.ui.BeginMask(false);
            frame.ui.AddImage({.rect = small, .sprite = GeneratedSprites::White()});
            frame.ui.BeginMaskContent();
        }
        frame.ui.AddImage(content);
        if (c.mask) frame.ui.EndMask();
        gl.Draw(frame, W, H);
        gl.Present();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(gl.ReadPixels(px, w, h, error)) << error;
        auto redShare = [&](const ScreenRect& r) {
            int red = 0, total = 0;
            for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
                for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
                    const size_t i = (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 4;
                    ++total;
                    if (px[i] > 200 && px[i + 1] < 50) ++red;
                }
            return static_cast<float>(red) / static_cast<float>(std::max(total, 1));
        };
        EXPECT_GT(redShare(c.inked), 0.98f) << c.name;
        EXPECT_LT(redShare(c.blank), 0.01f) << c.name;
    }
    gl.Release();
}

// Glyphs from the text engine's distance-field atlas, through the canvas pass.
TEST_F(SdlGlRenderTest, CanvasTextPutsInkInsideItsRect) {
    GlRenderer gl;
    std::string error;
    ASSERT_TRUE(gl.Init(error)) << error;
    TextEngine& engine = TextEngine::Shared();
    TextStyle style;
    style.size = 30;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    const Rect2D rect{30, 140, 120, 40};
    TextLayout layout;
    layout.Update(engine, "最大等级", style, {rect.width, rect.height});
    EXPECT_EQ(layout.MissingGlyphs(), 0) << "a CJK face should be installed (fonts-wqy-microhei)";
    RenderFrame frame;
    frame.clearColor = {0, 0, 0, 1};
    TextDraw::AddText(frame.ui, engine, layout, {rect.x, rect.y}, 1.f, {1, 1, 1, 1});
    gl.Draw(frame, W, H);
    gl.Present();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(gl.ReadPixels(px, w, h, error)) << error;
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 4;
            if (px[i] < 128) continue;
            const bool in = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, static_cast<int>(rect.width * rect.height * 0.08f)) << "four ideographs leave ink";
    EXPECT_EQ(outside, 0);
    gl.Release();
}

} // namespace
