// Offscreen rendering through the window backend (SDL offscreen driver, EGL). Skips when no GL ES
// device can be created. Compares coarse features, not exact pixels.
#include "TestState.h"
#include "backend/Backend.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/debug/DebugGui.h"
#include "platform/input/Input.h"
#include "platform/render/GeneratedSprites.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/widgets/InvertedMaskUI.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stb_image.h>

namespace {

// The size is 9:16 (180 / 320 = 0.5625), the same shape as the column in the landscape test at the
// end.
constexpr int W = 180, H = 320;

// A screenshot as four bytes per pixel. One that could not be loaded has w = 0 and no pixels, so
// tests check w before they compare.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;                       // rows top to bottom
    // Adds up the red, green and blue differences, from 0 to 765, and ignores alpha. Rows are
    // stored from the top while y counts from the bottom: with h = 320, y = 0 is row 319. One
    // index serves both pictures, so they must have the same size.
    int Diff(const Picture& o, int x, int y) const { // x, y: pixels from the bottom left
        const size_t i =
            (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return std::abs(rgba[i] - o.rgba[i]) + std::abs(rgba[i + 1] - o.rgba[i + 1]) +
               std::abs(rgba[i + 2] - o.rgba[i + 2]);
    }
};

// Screen coordinates in pixels with y pointing up, edges included.
struct ScreenRect {
    float x0, y0, x1, y1;
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    // Scales about the centre: a side from 10 to 30 has centre 20 and half length 10, so a factor
    // of 0.8 gives 12 to 28. Tests shrink or grow rects this way to keep blurred edges out of a
    // check.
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
            // A pixel is judged by its centre, hence the 0.5. Comparing with inside lets one loop
            // serve both the inner and the outer share.
            if (r.Contains(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) != inside) continue;
            ++total;
            if (a.Diff(b, x, y) > 30) ++changed;
        }
    // With no pixel selected the share is 0, so a check for "less than" then passes without having
    // seen anything.
    return total ? static_cast<float>(changed) / static_cast<float>(total) : 0.f;
}

// Gives each test a new offscreen backend and a scene with a camera and a sun. The camera stands
// at z = -5 and looks towards the origin, where AddBox leaves its boxes. Shoot plays one frame and
// returns it as a Picture, which the tests compare with another picture or with the rect an object
// should cover.
class SdlGlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1); // never open a real window from a test
        ResetProcessState();
        backend_ = MakeSdlGlBackend();
        BackendOptions opts;
        opts.width = W;
        opts.height = H;
        opts.sizeGiven = true;
        std::string error;
        if (!backend_ || !backend_->Init(opts, error)) {
            // A skip in SetUp still runs TearDown, which resets both pointers whether or not they
            // hold anything.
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

    // Takes things down in the reverse order of SetUp: the scene goes first, while the backend
    // that drew it still exists.
    void TearDown() override {
        scene_.reset();
        backend_.reset();
        ResetProcessState();
    }

    // `during` runs where the game's updates do (debug widgets are asked for there).
    Picture Shoot(const char* name, const std::function<void()>& during = {}) {
        // One whole frame in the order events, input, update, render. The picture is saved after
        // Render and before EndFrame closes the frame.
        FrameEvents ev;
        backend_->PollEvents(ev, 0);
        Input::BeginFrame();
        scene_->Tick(1 / 60.f);
        if (during) during();
        backend_->Render(*scene_);
        const auto file =
            std::filesystem::temp_directory_path() / ("jl_render_" + std::string(name) + ".png");
        std::string error;
        EXPECT_TRUE(backend_->SaveScreenshot(file, error)) << error;
        backend_->EndFrame();
        scene_->EndFrame();
        Picture p;
        int n = 0;
        // Asks for four channels whatever the file holds, so the index in Diff fits; n receives
        // the file's own count and is not used.
        uint8_t* data = stbi_load(file.string().c_str(), &p.w, &p.h, &n, 4);
        if (data) {
            p.rgba.assign(data, data + static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4);
            stbi_image_free(data);
        }
        return p;
    }

    // The box stays at the origin, in front of the camera, and belongs to the scene until the test
    // destroys it or the scene goes.
    GameObject* AddBox() {
        GameObject* box = scene_->CreateObject("Box");
        auto* r = box->AddComponent<MeshRenderer>();
        r->SetMesh(ProceduralMesh::Box({1, 1, 1}));
        r->material()->color = {1.f, 0.45f, 0.2f, 1.f};
        return box;
    }

    // The smallest rect around the eight projected corners of the object's bounds. It needs a main
    // camera and a MeshRenderer on the object. For a turned or near object the rect can be larger
    // than the visible shape.
    ScreenRect Projected(const GameObject* go) const {
        const Camera* cam = Camera::Main();
        const Bounds b = go->GetComponent<MeshRenderer>()->WorldBounds();
        // Starts inside out, so the first corner sets all four sides.
        ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose the signs: i = 5 is binary 101, which gives +x, -y,
            // +z.
            glm::vec3 c = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            glm::vec3 s = cam->WorldToScreenPoint(c);
            r = {std::min(r.x0, s.x), std::min(r.y0, s.y), std::max(r.x1, s.x), std::max(r.y1, s.y)};
        }
        return r;
    }

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Scene> scene_;
};

// The margins leave room for edges: nearly everything in the inner 80% must differ from the empty
// sky, and almost nothing beyond 115% may.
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
    // A box has six faces of two triangles each.
    EXPECT_GE(stats.triangles, 12);
}

// The share must be exactly 0 over the whole picture, not just small. Each box is destroyed at
// once, so the next case starts from the empty scene again.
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

// The canvas through the UI's draw list: shapes, masks, the inverted mask and a CJK text.
TEST_F(SdlGlRenderTest, CanvasShapesMasksAndTextLandInTheirRects) {
    struct Case {
        const char* name;
        bool mask, inverted, text;
    };
    const Case cases[] = {
        {"rounded panel", false, false, false},
        {"content clipped to its mask", true, false, false},
        {"inverted mask cuts a hole", true, true, false},
        {"text 最大等级", false, false, true},
    };
    // Corners 0 and 2 lie opposite each other, bottom left and top right, which is enough for an
    // upright rect.
    auto rectOf = [](GameObject* go) {
        glm::vec2 c[4];
        go->GetComponent<RectTransform>()->GetScreenCorners(c);
        return ScreenRect{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    // With both anchors at the parent's centre the size delta is the element's full size, and the
    // element sits in the middle of its parent.
    auto element = [&](const char* name, Transform* parent, glm::vec2 size) {
        GameObject* go = scene_->CreateObject(name, parent);
        RectTransform* rt = RectTransform::Require(*go);
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta(size);
        return go;
    };
    for (const Case& c : cases) {
        GameObject* root = scene_->CreateObject("Canvas");
        RectTransform::Require(*root);
        root->AddComponent<Canvas>();
        // Content hangs below holder, which is the canvas itself unless the case puts a mask in
        // between.
        GameObject *inked = nullptr, *holder = &*root;
        if (c.mask) {
            holder = element("Mask", &root->transform(), {300, 300});
            holder->AddComponent<Image>();
            // The mask's own image stays hidden, so any red in the picture comes from the panel.
            holder->AddComponent<Mask>()->showMaskGraphic = false;
        }
        if (c.text) {
            inked = element("Label", &holder->transform(), {700, 200});
            auto* t = inked->AddComponent<Text>();
            t->SetText("最大等级");
            t->fontSize = 150;
            t->alignment = TextAnchor::MiddleCenter;
        } else {
            // Larger than the 300 by 300 mask in both directions, so clipping and the hole both
            // have something to cut.
            inked = element("Panel", &holder->transform(), {700, 1000});
            Image* img = c.inverted ? inked->AddComponent<InvertedMaskUI>() : inked->AddComponent<Image>();
            img->sprite = Sprite::RoundedRect(80);
            img->color = {1, 0, 0, 1};
        }
        // The layout has to be up to date before the rects are read, because no frame has run
        // since the elements were made.
        Canvas::ForceUpdateCanvases();
        const ScreenRect content = rectOf(inked);
        const ScreenRect hole = c.mask ? rectOf(holder) : ScreenRect{0, 0, 0, 0};
        const Picture shot = Shoot("canvas");
        ASSERT_EQ(shot.w, W) << c.name;
        // Share of the pixels inside or outside a rect that have the wanted colour. It judges the
        // shot by itself, so no picture of the empty sky is needed for comparison.
        auto share = [&](const ScreenRect& r, bool inside, auto&& ink) {
            int hit = 0, total = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    if (r.Contains(px, py) != inside) continue;
                    ++total;
                    const size_t i = (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 4;
                    if (ink(&shot.rgba[i])) ++hit;
                }
            return total ? static_cast<float>(hit) / static_cast<float>(total) : 0.f;
        };
        auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 80 && p[2] < 80; };
        auto white = [](const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; };
        if (c.text) {
            EXPECT_GT(share(content, true, white), 0.08f) << c.name << ": four ideographs leave ink";
            EXPECT_EQ(share(content.Scaled(1.05f), false, white), 0.f) << c.name;
        } else if (!c.mask) {
            // The 0.85 keeps the checked area clear of the rounded corners, which could not be
            // fully red.
            EXPECT_GT(share(content.Scaled(0.85f), true, red), 0.99f) << c.name;
            EXPECT_EQ(share(content, false, red), 0.f) << c.name;
            // Rounded: the rect's very corners (radius 80 units = 13 px here) stay clear.
            for (const ScreenRect& corner :
                 {ScreenRect{content.x0, content.y0, content.x0 + 3, content.y0 + 3},
                  ScreenRect{content.x1 - 3, content.y1 - 3, content.x1, content.y1}})
                EXPECT_EQ(share(corner, true, red), 0.f) << c.name << ": a corner is square";
        } else if (!c.inverted) {
            EXPECT_GT(share(hole.Scaled(0.9f), true, red), 0.99f) << c.name;
            EXPECT_EQ(share(hole.Scaled(1.02f), false, red), 0.f) << c.name;
        } else {
            EXPECT_EQ(share(hole.Scaled(0.98f), true, red), 0.f) << c.name;
            // A strip of the panel above the hole. It starts 4 px over the hole's edge and stops
            // 40 px under the panel's top, well below the rounding of about 13 px.
            const ScreenRect band{content.x0 + 4, hole.y1 + 4, content.x1 - 4, content.y1 - 40};
            EXPECT_GT(share(band, true, red), 0.99f) << c.name << ": drawn around the hole";
        }
        scene_->DestroyImmediate(root);
    }
}

// The debug GUI's frame is skipped while nothing asks for a widget; a window asked for after such
// frames shows on that very frame, and is gone on the frame after it is no longer asked for.
TEST_F(SdlGlRenderTest, DebugWindowDrawsOnTheFirstFrameItIsAskedFor) {
    const Picture before = Shoot("gui_idle_1");
    const Picture idle = Shoot("gui_idle_2");
    // Two idle frames must match byte for byte; only then can a later difference be put down to
    // the window.
    ASSERT_EQ(idle.rgba, before.rgba);
    // Starts as true so that the check below also proves the button was reached: had the window's
    // content been skipped, clicked would still be true.
    bool clicked = true;
    const Picture shown = Shoot("gui_shown", [&] {
        ASSERT_TRUE(DebugGui::Available());
        const glm::vec2 gui = DebugGui::ScreenSize();
        ASSERT_GT(gui.x, 0);
        if (DebugGui::BeginWindow("Test window", {gui.x * 0.1f, gui.y * 0.1f, gui.x * 0.8f, gui.y * 0.5f})) {
            DebugGui::Text("first frame");
            clicked = DebugGui::LayoutButton("Press");
        }
        // EndWindow is called whether or not BeginWindow returned true.
        DebugGui::EndWindow();
    });
    EXPECT_FALSE(clicked);
    // The GUI measures from the top: the window begins at 0.1 of the height and is 0.5 tall, so it
    // ends at 0.6. From the bottom that is 0.4 to 0.9.
    const ScreenRect window{W * 0.1f, H * 0.4f, W * 0.9f, H * 0.9f}; // from the bottom left
    EXPECT_GT(ChangedShare(idle, shown, window.Scaled(0.9f), true), 0.5f) << "the window on its first frame";
    EXPECT_LT(ChangedShare(idle, shown, window.Scaled(1.1f), false), 0.01f);
    Shoot("gui_gone_1");
    const Picture gone = Shoot("gui_gone_2");
    EXPECT_EQ(gone.rgba, idle.rgba);
}

// A window wider than a phone held upright shows the game as a 9:16 column in its middle: the
// game's screen is the column, a click lands in the column's space, and the frame is the column.
TEST(SdlGlWindow, ALandscapeWindowPlaysAsAPortraitColumn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ResetProcessState();
    std::unique_ptr<Backend> backend = MakeSdlGlBackend();
    BackendOptions opts;
    opts.width = 960;
    opts.height = 540;
    opts.sizeGiven = true;
    std::string error;
    if (!backend || !backend->Init(opts, error)) GTEST_SKIP() << "no offscreen window: " << error;
    FrameEvents ev;
    backend->PollEvents(ev, 0);
    Input::BeginFrame();
    // Integer division: 540 * 9 / 16 is 303.75 and becomes 303.
    EXPECT_EQ(Input::ScreenWidth(), 540 * 9 / 16);
    EXPECT_EQ(Input::ScreenHeight(), 540);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 480; // the window's middle
    click.button.y = 270;
    // The click goes through SDL's own queue, so PollEvents handles it as it would a real one.
    SDL_PushEvent(&click);
    backend->PollEvents(ev, 1 / 60.0);
    Input::BeginFrame();
    // The column begins about (960 - 303) / 2 = 328.5 px into the window, so the click at 480
    // lands at 151.5, half of 303. The tolerance of 1 allows for a column that starts on a whole
    // pixel.
    EXPECT_NEAR(Input::MousePosition().x, 540 * 9 / 16 / 2.f, 1) << "the column's middle";

    Scene scene;
    scene.CreateObject("Camera")->AddComponent<Camera>();
    scene.Tick(1 / 60.f);
    backend->Render(scene);
    const auto file = std::filesystem::temp_directory_path() / "jl_render_column.png";
    ASSERT_TRUE(backend->SaveScreenshot(file, error)) << error;
    backend->EndFrame();
    int w = 0, h = 0, n = 0;
    uint8_t* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    // Only the size matters here: the saved frame must be the 303 by 540 column and not the 960 by
    // 540 window.
    stbi_image_free(data);
    EXPECT_EQ(w, 540 * 9 / 16);
    EXPECT_EQ(h, 540);
    std::filesystem::remove(file);
    backend.reset();
    ResetProcessState();
}

} // namespace
