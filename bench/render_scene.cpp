// Render benchmark: five production lines, each with 5 tubes (dynamic meshes rewritten every
// frame), 500 pieces, 24 backpack jellies and 6 characters, all from procedural meshes.
//
//   render_scene                         frame building (no GL) with Google Benchmark, then the
//                                        full GL submission through the offscreen window backend
//   render_scene --screenshot out.png    also saves the line view
//   render_scene --frames N              GL frames per view (default 120)
//
// Reports draw calls, triangles and render submission CPU time (FrameBuilder + GL calls).
#include "backend/Backend.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// In total the scene holds 25 tubes, 2500 pieces, 120 jellies and 30 characters of five meshes
// each.
constexpr int Lines = 5, TubesPerLine = 5, PiecesPerLine = 500, JelliesPerLine = 24, CharactersPerLine = 6;
constexpr float LineSpacing = 9.f;

// Users index this with a modulo of 6, so a change in the number of colours has to be carried to
// those places too.
const glm::vec4 Palette[] = {{1.f, 0.45f, 0.55f, 1}, {1.f, 0.75f, 0.3f, 1},  {0.45f, 0.85f, 0.55f, 1},
                             {0.4f, 0.7f, 1.f, 1},   {0.75f, 0.55f, 1.f, 1}, {1.f, 0.6f, 0.85f, 1}};

std::shared_ptr<Material> MakeMaterial(const char* name, glm::vec4 color, float smoothness = 0.3f) {
    auto m = std::make_shared<Material>(name);
    m->color = color;
    m->smoothness = smoothness;
    return m;
}

// A soft tube hanging from a nozzle, swaying: rewritten into its mesh every frame like the rope's.
struct Tube {
    // Shared rather than owned, so copying a Tube into the vector leaves the copy and the renderer
    // on the same mesh, and later updates show on screen.
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    glm::vec3 top;
    float phase;
    // Computes the shape from the absolute time alone, so the same t gives the same tube whatever
    // was drawn before.
    void Update(float t) {
        constexpr int rings = 24, sides = 8;
        constexpr float radius = 0.09f, length = 2.2f;
        MeshData& d = mesh->Edit();
        // The sizes are constant (24 * 8 = 192 vertices), so after the first call these resizes
        // change nothing and the arrays are overwritten in place.
        d.positions.resize(rings * sides);
        d.normals.resize(rings * sides);
        d.uvs.resize(rings * sides);
        for (int r = 0; r < rings; ++r) {
            const float s = static_cast<float>(r) / (rings - 1);
            // The sway is multiplied by s, which runs from 0 at the nozzle to 1 at the tip. The
            // top ring therefore stays fixed, while the tip swings up to 0.25 in x and 0.15 in z.
            const glm::vec3 c = top + glm::vec3(std::sin(t * 2.f + phase + s * 3.f) * 0.25f * s, -length * s,
                                                std::cos(t * 1.7f + phase) * 0.15f * s);
            for (int k = 0; k < sides; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / sides;
                // Rings stay horizontal however the tube bends, so the normal is simply the
                // outward direction in the xz plane.
                const glm::vec3 n(std::cos(a), 0, std::sin(a));
                const size_t i = static_cast<size_t>(r * sides + k);
                d.positions[i] = c + n * radius;
                d.normals[i] = n;
                d.uvs[i] = {static_cast<float>(k) / sides, s};
            }
        }
        // Only positions change from frame to frame, so the triangles are built once: 23 gaps * 8
        // sides * 2 = 368 triangles.
        if (d.indices.empty()) {
            for (int r = 0; r + 1 < rings; ++r)
                for (int k = 0; k < sides; ++k) {
                    const uint32_t a = static_cast<uint32_t>(r * sides + k);
                    // The modulo closes the ring: side 7 connects back to side 0 instead of
                    // running into the next ring.
                    const uint32_t b = static_cast<uint32_t>(r * sides + (k + 1) % sides);
                    d.indices.insert(d.indices.end(), {a, b, b + sides, a, b + sides, a + sides});
                }
            // Runs after the loop above because it needs the normals to be filled in already.
            ProceduralMesh::OrientToNormals(d);
        }
    }
};

struct BenchScene {
    Scene scene;
    std::vector<Tube> tubes;
    // Both cameras are components of objects in scene, so these pointers are valid only as long as
    // it is.
    Camera* lineView = nullptr;
    Camera* overview = nullptr;

    // Places one mesh object. The transform is local, so with a parent the position is relative to
    // it. The material is shared between objects, and a caller wanting its own colour goes through
    // material() afterwards.
    GameObject* Add(const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material,
                    glm::vec3 position, glm::vec3 euler = glm::vec3(0.f), glm::vec3 scale = glm::vec3(1.f),
                    Transform* parent = nullptr) {
        GameObject* go = scene.CreateObject(name, parent);
        go->transform().SetLocalPosition(position);
        go->transform().SetLocalEulerAngles(euler);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(std::move(mesh));
        r->SetSharedMaterial(std::move(material));
        return go;
    }

    // Moves only the tubes. Particles and other components advance in Scene::Tick, which the frame
    // building benchmarks don't call inside their loops.
    void Animate(float t) {
        for (Tube& tube : tubes)
            tube.Update(t);
    }
};

std::unique_ptr<BenchScene> BuildScene() {
    auto s = std::make_unique<BenchScene>();
    // A fixed seed places the pieces the same way on each run, so timings can be compared.
    Random::Seed(7);

    auto ground = MakeMaterial("Ground", {0.88f, 0.8f, 0.78f, 1}, 0.05f);
    auto machine = MakeMaterial("Machine", {0.55f, 0.75f, 1.f, 1}, 0.45f);
    auto metal = MakeMaterial("Metal", {0.85f, 0.87f, 0.92f, 1}, 0.7f);
    auto belt = MakeMaterial("Belt", {0.35f, 0.38f, 0.45f, 1}, 0.2f);
    belt->texture = TextureKind::Stripes;
    belt->mainTextureScale = {1, 6};
    belt->textureStrength = 0.35f;
    auto container = MakeMaterial("Container", {1.f, 0.85f, 0.45f, 1}, 0.35f);
    auto skin = MakeMaterial("Skin", {1.f, 0.82f, 0.7f, 1}, 0.2f);
    auto shirt = MakeMaterial("Shirt", {0.45f, 0.8f, 0.65f, 1}, 0.2f);
    auto tubeMat = MakeMaterial("Tube", {1.f, 0.5f, 0.6f, 1}, 0.8f);
    std::vector<std::shared_ptr<Material>> jelly;
    for (const glm::vec4& c : Palette)
        jelly.push_back(MakeMaterial("Jelly", c, 0.75f));

    const auto plane = ProceduralMesh::Plane({240, 240}, 8);
    const auto body = ProceduralMesh::RoundedBox({2.6f, 1.6f, 1.4f}, 0.3f, 3);
    const auto nozzle = ProceduralMesh::Cylinder(0.16f, 0.4f, 16);
    const auto beltMesh = ProceduralMesh::RoundedBox({1.4f, 0.3f, 6.f}, 0.12f, 2);
    const auto bin = ProceduralMesh::RoundedBox({2.2f, 1.2f, 2.f}, 0.25f, 3);
    const auto gear = ProceduralMesh::Gear(0.5f, 0.4f, 12, 0.18f);
    const auto register_ = ProceduralMesh::RoundedBox({1.f, 0.9f, 0.7f}, 0.15f, 2);
    const auto pieceShapes = std::vector<std::shared_ptr<const Mesh>>{
        ProceduralMesh::RoundedBox({0.16f, 0.16f, 0.16f}, 0.05f, 1), ProceduralMesh::Sphere(0.09f, 8),
        ProceduralMesh::Capsule(0.06f, 0.22f, 8)};
    const auto jellyMesh = ProceduralMesh::RoundedBox({0.45f, 0.3f, 0.45f}, 0.12f, 2);
    const auto torso = ProceduralMesh::Capsule(0.28f, 1.f, 12);
    const auto head = ProceduralMesh::Sphere(0.24f, 14);
    const auto arm = ProceduralMesh::Capsule(0.08f, 0.55f, 8);
    const auto pack = ProceduralMesh::RoundedBox({0.5f, 0.55f, 0.3f}, 0.1f, 2);

    // Lines stand at x = 0, 9, 18, 27 and 36, so the ground is centred at 9 * 4 / 2 = 18.
    s->Add("Ground", plane, ground, {LineSpacing * (Lines - 1) / 2.f, 0, 4});
    for (int l = 0; l < Lines; ++l) {
        const float x = LineSpacing * static_cast<float>(l);
        s->Add("Machine", body, machine, {x, 3.2f, 0});
        s->Add("Gear", gear, metal, {x - 1.35f, 3.4f, -0.3f}, {0, 0, 90});
        s->Add("Gear", gear, metal, {x + 1.35f, 3.0f, -0.3f}, {0, 0, 90});
        s->Add("Belt", beltMesh, belt, {x, 0.35f, 3.5f});
        s->Add("Container", bin, container, {x, 0.6f, 7.5f});
        for (int t = 0; t < TubesPerLine; ++t) {
            // Five tubes at a pitch of 0.5 span x - 1 to x + 1, centred under the machine.
            const float tx = x - 1.f + 0.5f * static_cast<float>(t);
            s->Add("Nozzle", nozzle, metal, {tx, 2.25f, -0.2f});
            Tube tube;
            tube.top = {tx, 2.1f, -0.2f};
            tube.phase = static_cast<float>(t + l * 3);
            tube.mesh->dynamic = true;
            tube.mesh->name = "Tube";
            // Fills the mesh once before a renderer receives it, so it is not empty during the
            // warm-up ticks, which don't animate tubes.
            tube.Update(0);
            s->tubes.push_back(tube);
            auto* r = s->scene.CreateObject("Tube")->AddComponent<MeshRenderer>();
            r->SetMesh(tube.mesh);
            r->SetSharedMaterial(tubeMat);
            r->material()->color = Palette[static_cast<size_t>(t) % 6]; // own instance, like the game's
        }
        for (int p = 0; p < PiecesPerLine; ++p) { // on the belt and heaped in the container
            // The first 120 pieces lie on the belt and the other 380 are heaped in the container.
            // They have no physics and stay where they are placed.
            const bool onBelt = p < 120;
            glm::vec3 pos = onBelt ? glm::vec3(x + Random::Range(-0.5f, 0.5f), 0.6f, Random::Range(1.f, 6.3f))
                                   : glm::vec3(x + Random::Range(-0.9f, 0.9f), Random::Range(1.2f, 1.5f),
                                               7.5f + Random::Range(-0.8f, 0.8f));
            // Shape goes by p % 3 and colour by p % 6, so each colour occurs with one shape only:
            // pieces 0 and 3 share a shape but differ in colour. That makes six combinations
            // rather than eighteen.
            GameObject* piece = s->Add("Piece", pieceShapes[static_cast<size_t>(p) % 3], jelly[0], pos,
                                       {Random::Range(0.f, 360.f), Random::Range(0.f, 360.f), 0});
            // Asking for material() gives this piece an instance of its own, so setting the colour
            // leaves the shared jelly[0] alone. It also means 500 separate materials per line for
            // the renderer to deal with.
            piece->GetComponent<MeshRenderer>()->material()->color = Palette[static_cast<size_t>(p) % 6];
        }
        for (int j = 0; j < JelliesPerLine; ++j) { // the backpack stack beside the container
            // Four jellies per layer, two by two, in six layers. Jelly 7 lands at x + 2.1, height
            // 0.2 + 0.32 = 0.52 and z 9.5. The 0.32 pitch leaves a small gap above the 0.3 tall
            // mesh.
            const glm::vec3 pos(x + 1.6f + 0.5f * static_cast<float>(j % 2),
                                0.2f + 0.32f * static_cast<float>(j / 4),
                                9.f + 0.5f * static_cast<float>((j / 2) % 2));
            s->Add("Jelly", jellyMesh, jelly[static_cast<size_t>(j) % 6], pos);
        }
        for (int c = 0; c < CharactersPerLine; ++c) {
            GameObject* root = s->scene.CreateObject("Character");
            // Six characters run from x - 2 to x + 2, with odd ones set back by 0.8 so that they
            // form two staggered rows.
            root->transform().SetPosition({x - 2.f + 0.8f * static_cast<float>(c), 0, 11.f + (c % 2) * 0.8f});
            root->transform().SetEulerAngles({0, 180, 0});
            // The root has no mesh of its own. The five parts below are its children, so their
            // positions are offsets from the character's feet and turn with it.
            Transform* t = &root->transform();
            s->Add("Torso", torso, shirt, {0, 0.5f, 0}, {}, glm::vec3(1), t);
            s->Add("Head", head, skin, {0, 1.25f, 0}, {}, glm::vec3(1), t);
            s->Add("Arm", arm, skin, {-0.33f, 0.65f, 0}, {0, 0, 10}, glm::vec3(1), t);
            s->Add("Arm", arm, skin, {0.33f, 0.65f, 0}, {0, 0, -10}, glm::vec3(1), t);
            s->Add("Backpack", pack, container, {0, 0.6f, 0.3f}, {}, glm::vec3(1), t);
        }
        s->Add("Register", register_, machine, {x + 2.5f, 0.45f, 12.5f});
        // Station labels and a sparkle over the container.
        const char* labels[] = {"等级 3", "最大等级", "$1.25K"};
        // Runs parallel to labels: entry k places text k above the machine, the container and the
        // register in turn.
        const glm::vec3 at[] = {{x, 4.6f, -0.2f}, {x, 2.0f, 7.5f}, {x + 2.5f, 1.6f, 12.5f}};
        for (int k = 0; k < 3; ++k) {
            GameObject* go = s->scene.CreateObject("Label");
            RectTransform::Require(*go)->SetSizeDelta({4, 0.8f}); // a UI text outside any canvas
            go->transform().SetPosition(at[k]);
            go->transform().SetEulerAngles({40, 0, 0});
            auto* label = go->AddComponent<Text>();
            label->SetText(labels[k]);
            label->fontSize = 0.6f;
            label->bold = true;
            label->alignment = TextAnchor::MiddleCenter;
        }
        GameObject* fx = s->scene.CreateObject("Sparkles");
        fx->transform().SetPosition({x, 1.6f, 7.5f});
        fx->transform().SetEulerAngles({-90, 0, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->startLifetime = {0.6f, 1.2f};
        ps->startSpeed = {1.f, 2.f};
        ps->startSize = {0.1f, 0.25f};
        ps->startColor = {glm::vec4(1, 0.9f, 0.4f, 1), glm::vec4(1, 0.6f, 0.8f, 1)};
        // With lifetimes of 0.6 to 1.2 s, 40 particles per second keep roughly 24 to 48 alive per
        // line.
        ps->emission.rateOverTime = 40;
        ps->shape.radius = 0.8f;
        ps->render.blend = ParticleBlend::Additive;
        ps->render.shape = ParticleSprite::Star;
    }
    // The cut line of a swipe in progress.
    GameObject* swipe = s->scene.CreateObject("Mouse Line");
    auto* line = swipe->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.03f;
    line->numCapVertices = 2;
    line->SetSharedMaterial(MakeMaterial("Cut", {1, 1, 1, 1}));
    line->SetPositions({{-1.2f, 1.6f, -0.6f}, {1.2f, 1.2f, -0.6f}});

    // A HUD: the gold counter at the top and a big upgrade button at the bottom.
    GameObject* canvas = s->scene.CreateObject("Canvas");
    RectTransform::Require(*canvas);
    canvas->AddComponent<Canvas>();
    // Passing one anchor as both minimum and maximum pins the element to a single point of its
    // parent, so size is its real size and pos its offset from there. The gold bar, for example,
    // hangs 120 below the top centre.
    auto element = [&](const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = s->scene.CreateObject(name, parent);
        RectTransform* rt = RectTransform::Require(*go);
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return go;
    };
    auto image = [](GameObject* go, ::Sprite sprite, glm::vec4 color) {
        Image* img = go->AddComponent<Image>();
        img->sprite = sprite;
        img->color = color;
        return img;
    };
    auto text = [](GameObject* go, const char* value, float size) {
        auto* t = go->AddComponent<Text>();
        t->SetText(value);
        t->fontSize = size;
        t->bold = true;
        t->alignment = TextAnchor::MiddleCenter;
    };
    GameObject* bar = element("Gold", &canvas->transform(), {0.5f, 1}, {0, -120}, {560, 130});
    image(bar, ::Sprite::RoundedRect(65), {0.2f, 0.22f, 0.35f, 0.55f});
    image(element("Coin", &bar->transform(), {0, 0.5f}, {70, 0}, {100, 100}), ::Sprite::Named("Coin"),
          {1, 1, 1, 1});
    text(element("Amount", &bar->transform(), {0.5f, 0.5f}, {40, 0}, {400, 120}), "1.25K", 80);
    GameObject* button = element("Upgrade", &canvas->transform(), {0.5f, 0}, {0, 190}, {640, 200});
    image(button, ::Sprite::RoundedRect(60), {0.3f, 0.8f, 0.45f, 1});
    text(element("Label", &button->transform(), {0.5f, 0.5f}, {0, 0}, {600, 180}), "升级", 96);

    GameObject* sun = s->scene.CreateObject("Sun");
    sun->transform().SetEulerAngles({55, -35, 0});
    sun->AddComponent<Light>();

    // Line view: from the front, about 40° down, the whole first line in frame.
    GameObject* cam = s->scene.CreateObject("Line View");
    // Looking 40° down from height 11, the centre ray meets the ground at about z = -8.5 + 13.1 =
    // 4.6, near the middle of the belt.
    cam->transform().SetPosition({0, 11.f, -8.5f});
    cam->transform().SetEulerAngles({40, 0, 0});
    s->lineView = cam->AddComponent<Camera>();
    s->lineView->fieldOfView = 55;
    GameObject* over = s->scene.CreateObject("Overview");
    // Stands in front of the middle line, x = 18. At 45° from height 40 the centre ray reaches the
    // ground at z = 4, the centre of the plane.
    over->transform().SetPosition({LineSpacing * 2, 40.f, -36.f});
    over->transform().SetEulerAngles({45, 0, 0});
    s->overview = over->AddComponent<Camera>();
    for (int i = 0; i < 60; ++i) // a second of sparkles
        s->scene.Tick(1 / 60.f);
    return s;
}

// Built on first use and kept until exit. The benchmarks and the GL pass use this one scene, so
// changes made by one, such as tube shapes or particle age, carry over to the next.
BenchScene& Shared() {
    static std::unique_ptr<BenchScene> s = BuildScene();
    return *s;
}

void FrameBuild(benchmark::State& state, bool overview) {
    BenchScene& s = Shared();
    Input::SetScreenSize(1080, 1920);
    // Builder and frame live outside the loop, as they would in a running game, so storage they
    // keep can be reused between iterations.
    FrameBuilder builder;
    RenderFrame frame;
    Camera* cam = overview ? s.overview : s.lineView;
    float t = 0;
    for (auto _ : state) {
        // The tube rewrite is inside the timed part, because Build has to see meshes that changed
        // since the last frame.
        s.Animate(t += 1 / 60.f);
        builder.Build(s.scene, cam, frame);
        benchmark::DoNotOptimize(frame.instances.data());
    }
    // Read after the loop, so the counters describe the last frame built and are not averages.
    state.counters["batches"] = static_cast<double>(frame.opaque.size() + frame.dynamicBatches.size() +
                                                    frame.transparent.size() + frame.shadow.size());
    state.counters["visible"] = frame.counts.meshRenderers - frame.counts.culled;
}
BENCHMARK_CAPTURE(FrameBuild, line_view, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameBuild, overview, true)->Unit(benchmark::kMicrosecond);

// Animating the tubes is the rope's work, not the renderer's: measured apart to subtract.
void TubeRewrite(benchmark::State& state) {
    BenchScene& s = Shared();
    float t = 0;
    for (auto _ : state)
        s.Animate(t += 1 / 60.f);
}
BENCHMARK(TubeRewrite)->Unit(benchmark::kMicrosecond);

// The times summarise submitMs over the measured frames, while the draw calls and triangles are
// those of the last frame.
struct GlResult {
    double medianMs = 0, p90Ms = 0;
    int drawCalls = 0, triangles = 0;
};

GlResult RunGl(Backend& backend, BenchScene& s, Camera* cam, int frames, const char* screenshot) {
    // Render is given only the scene, so the view is chosen by leaving just one of the two cameras
    // enabled.
    s.lineView->SetEnabled(cam == s.lineView);
    s.overview->SetEnabled(cam == s.overview);
    std::vector<double> ms;
    GlResult r;
    for (int f = 0; f < frames; ++f) {
        FrameEvents ev;
        backend.PollEvents(ev, 0);
        Input::BeginFrame();
        // Time comes from the frame number, not the clock, so both views go through the same tube
        // motion on a machine of any speed.
        s.Animate(static_cast<float>(f) / 60.f);
        s.scene.Tick(1 / 60.f);
        backend.Render(s.scene);
        // Saved on the last frame only, after Render and before EndFrame, while the picture just
        // drawn is still the current one.
        if (f == frames - 1 && screenshot) {
            std::string error;
            if (!backend.SaveScreenshot(screenshot, error)) std::fprintf(stderr, "%s\n", error.c_str());
        }
        backend.EndFrame();
        s.scene.EndFrame();
        const RenderStats st = backend.LastRenderStats();
        // Since main raises the frame count to at least 20, ten or more samples remain after this.
        if (f >= 10) ms.push_back(st.submitMs); // skip warm-up (uploads, shader compiles)
        r.drawCalls = st.drawCalls;
        r.triangles = st.triangles;
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        // With 120 frames there are 110 samples, so the median is entry 55 and the 90th percentile
        // entry 99 of the sorted list. An even count takes the upper of the two middle values.
        r.medianMs = ms[ms.size() / 2];
        r.p90Ms = ms[ms.size() * 9 / 10];
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    int frames = 120;
    int width = 540, height = 960;
    // Collects the arguments not recognised here and hands them to Google Benchmark, so its own
    // flags keep working. The program name must come first, as in argv.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // An option given last without its value fails this test and falls through to rest like an
        // unknown argument.
        if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            screenshot = argv[++i];
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(20, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else
            rest.push_back(argv[i]);
    }
    // Initialize takes the count by pointer because it removes the flags it understands from the
    // list.
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();

    // The final 0 keeps a driver already set in the environment. SDL reads the variable when video
    // starts, so this has to precede Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Turns off the frame rate limit and vertical sync, so the loop does not sit waiting between
    // frames.
    Time::SetTargetFrameRate(0);
    Time::SetVSyncCount(0);
    auto backend = MakeSdlGlBackend();
    BackendOptions opts;
    opts.width = width;
    opts.height = height;
    opts.sizeGiven = true;
    std::string error;
    // A machine without a usable GL context still succeeds: the frame building results are already
    // printed, and only this second half is skipped.
    if (!backend->Init(opts, error)) {
        std::printf("GL submission: skipped (%s)\n", error.c_str());
        return 0;
    }
    BenchScene& s = Shared();
    std::printf(
        "\nGL submission, %dx%d offscreen, %d frames per view (render CPU = FrameBuilder + GL calls)\n",
        width, height, frames);
    std::printf("%-10s %10s %10s %12s %12s\n", "view", "draws", "triangles", "median ms", "p90 ms");
    const struct {
        const char* name;
        Camera* cam;
        const char* shot;
    } views[] = {{"line view", s.lineView, screenshot}, {"overview", s.overview, nullptr}};
    for (const auto& v : views) {
        const GlResult r = RunGl(*backend, s, v.cam, frames, v.shot);
        std::printf("%-10s %10d %10d %12.3f %12.3f\n", v.name, r.drawCalls, r.triangles, r.medianMs, r.p90Ms);
    }
    return 0;
}
