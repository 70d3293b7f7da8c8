// One fixed step of the game's rope load through the scene (RopeWorld over PhysicsWorld's colliders)
// against the bare solver stepping the same ropes and shapes, in one run.
//
//   rope_scene            2 000 measured steps per round, 3 alternating rounds, best round kept
//   rope_scene --quick    200 steps per round
//
// Load: 25 tubes of 60 particles (1.5 long) pinned at nozzles, started bent so that they swing into 6
// colliders (floor, tilted lid, two lying capsules, a sphere, a small box) and rest on them. "scene
// step" is RopeWorld::FixedStep: collect the Bullet colliders, follow 25 pin Transforms, step the
// solver, raise the contacts. "bare step" is RopeSimulation::Step with the same shapes added once.
// Also: the per-frame tube mesh rebuild of the 25 ropes (into their dynamic Meshes), and heap
// allocations during the scene steps and the rebuilds.
// Last, the game's tube load with cutting: 5 machines × 5 extruders growing their tubes, a cut
// across all 25 every second, and each machine's shredder eating the torn parts into rigid pieces
// (which fall away and are removed). Whole frames of one fixed step; allocations per frame once warm,
// counted apart from the pieces' own creation.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rope/RopeActor.h"
#include "platform/rope/RopeSimulation.h"
#include "platform/rope/scene/Rope.h"
#include "platform/rope/scene/RopeWorld.h"

#include "input/CameraAgent.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tube/RopeSweepCut.h"
#include "tube/Shredder.h"
#include "tube/Tube.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kStep = 0.02f;
constexpr int kRopes = 25;
constexpr int kParticles = 60;
constexpr float kLength = 1.5f;

struct Shape {
    RopeColliderKind kind;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 halfExtents;
    float radius;
    float halfHeight;
};

std::vector<Shape> Shapes() {
    const glm::quat none{1, 0, 0, 0};
    const glm::quat tilt = glm::angleAxis(0.4f, glm::vec3(0, 0, 1));
    const glm::quat lying = glm::angleAxis(1.5707964f, glm::vec3(0, 0, 1));
    return {
        {RopeColliderKind::Box, {1.8f, -0.5f, 0.0f}, none, {3.0f, 0.5f, 1.0f}, 0, 0}, // floor
        {RopeColliderKind::Box, {0.6f, 0.3f, 0.0f}, tilt, {0.5f, 0.1f, 0.5f}, 0, 0},  // shredder lid
        {RopeColliderKind::Capsule, {2.4f, 0.6f, 0.0f}, lying, {}, 0.08f, 0.8f},      // gear axle
        {RopeColliderKind::Capsule, {1.0f, 0.9f, 0.0f}, lying, {}, 0.05f, 0.6f},      // bar
        {RopeColliderKind::Sphere, {3.2f, 0.4f, 0.0f}, none, {}, 0.25f, 0},           // saw hub
        {RopeColliderKind::Box, {0.2f, 0.1f, 0.0f}, none, {0.15f, 0.1f, 0.3f}, 0, 0}, // piece bin
    };
}

glm::vec3 Nozzle(int r) {
    return {0.15f * float(r), 1.4f, 0.0f};
}
glm::vec3 FreeEnd(int r) {
    return Nozzle(r) + glm::normalize(glm::vec3(0.3f, -0.2f, 0.0f)) * kLength;
}

template <class StepFn> double MsPerStep(int steps, StepFn step) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           steps;
}

// ---- bare solver -----------------------------------------------------------------------------------

struct Bare {
    RopeSimulation sim;
    std::vector<std::unique_ptr<RopeActor>> ropes;

    Bare() {
        for (const Shape& s : Shapes())
            sim.AddCollider({s.kind, s.position, s.rotation, s.halfExtents, s.radius, s.halfHeight, 0.6f});
        for (int r = 0; r < kRopes; ++r) {
            ropes.push_back(
                std::make_unique<RopeActor>(sim, StraightRopePoints(Nozzle(r), FreeEnd(r), kParticles)));
            ropes.back()->Pin(0, {Nozzle(r)});
        }
    }
    void Step() { sim.Step(kStep); }
};

// ---- through the scene -----------------------------------------------------------------------------

struct InScene {
    Scene scene;
    RopeWorld& world = RopeWorld::For(scene);
    std::vector<Rope*> ropes;
    long contacts = 0;
    ScopedConnection counting = world.Simulation().ContactsReported.Subscribe(
        [this](const RopeSimulation&, std::span<const RopeContact> c) {
            for (const RopeContact& k : c)
                if (k.distance < 0.01f && world.ColliderOf(k.colliderIndex)) ++contacts;
        });

    InScene() {
        int n = 0;
        for (const Shape& s : Shapes()) {
            GameObject* go = scene.CreateObject("Collider " + std::to_string(n++));
            go->transform().SetPosition(s.position);
            go->transform().SetRotation(s.rotation);
            if (s.kind == RopeColliderKind::Box) {
                go->AddComponent<BoxCollider>()->SetSize(s.halfExtents * 2.0f);
            } else if (s.kind == RopeColliderKind::Sphere) {
                go->AddComponent<SphereCollider>()->SetRadius(s.radius);
            } else {
                auto* capsule = go->AddComponent<CapsuleCollider>();
                capsule->SetDirection(CapsuleCollider::Axis::Y);
                capsule->SetRadius(s.radius);
                capsule->SetHeight(2.0f * (s.halfHeight + s.radius));
            }
        }
        for (int r = 0; r < kRopes; ++r) {
            GameObject* nozzle = scene.CreateObject("Nozzle");
            nozzle->transform().SetPosition(Nozzle(r));
            auto* rope = scene.CreateObject("Tube")->AddComponent<Rope>();
            rope->SetStraight(Nozzle(r), FreeEnd(r), kParticles);
            rope->PinTo(0, nozzle->transform());
            ropes.push_back(rope);
        }
    }
    void Step() { world.FixedStep(kStep); }
};

// ---- the game's tubes with cutting -------------------------------------------------------------

struct TubeLoad {
    static constexpr int kPieceLayer = 11;
    Scene scene;
    RopeWorld& world = RopeWorld::For(scene);
    CameraAgent* camera = nullptr;
    std::vector<Tube*> tubes;
    std::vector<Shredder*> shredders;
    long pieces = 0, pieceAllocations = 0;
    bool spawnedBefore = false;

    TubeLoad() {
        Physics::IgnoreLayerCollision(kPieceLayer, 0); // pieces fall away
        RopeWorldSettings settings;
        settings.colliderLayers = ~Layers::MaskOf(kPieceLayer);
        world.Configure(settings);
        Scene::BuildScope build(scene);
        GameObject* cam = scene.CreateObject("Camera");
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({3.2f, 1.2f, -6.f});
        camera = cam->AddComponent<CameraAgent>();
        const Template piece{"Piece", [](GameObject& root) {
                                 root.SetLayer(kPieceLayer);
                                 root.AddComponent<BoxCollider>()->SetSize(glm::vec3(0.08f));
                                 root.AddComponent<Rigidbody>()->SetMass(0.05f);
                             }};
        for (int m = 0; m < 5; ++m) {
            const float x0 = 1.6f * float(m);
            GameObject* shredderGo = scene.CreateObject("Shredder");
            shredderGo->transform().SetPosition({x0 + 0.4f, 0.2f, 0.f});
            shredders.push_back(shredderGo->AddComponent<Shredder>());
            GameObject* eater = scene.CreateObject("Destroyer", &shredderGo->transform());
            eater->SetTag("Destroyer");
            eater->transform().SetPosition({x0 + 0.4f, 0.2f, 0.f});
            eater->AddComponent<BoxCollider>()->SetSize({1.4f, 0.1f, 0.5f});
            for (int e = 0; e < 5; ++e) {
                const glm::vec3 top(x0 + 0.2f * float(e), 2.5f, 0.f);
                GameObject* nozzle = scene.CreateObject("Nozzle");
                nozzle->transform().SetPosition(top);
                GameObject* go = scene.CreateObject("Tube", &nozzle->transform());
                auto* rope = go->AddComponent<Rope>();
                rope->cursorSpacing = 0.05f;
                rope->SetStraight(top, top - glm::vec3(0, 1.2f, 0), 25);
                rope->PinTo(0, nozzle->transform());
                auto* cutter = go->AddComponent<RopeSweepCut>();
                cutter->camera = camera;
                cutter->minElementIndex = 2;
                auto* tube = go->AddComponent<Tube>();
                tube->rope = rope;
                tube->ropeSweepCut = cutter;
                tube->piecesPrefabs.push_back(piece);
                auto* extruder = nozzle->AddComponent<TubeExtruder>();
                extruder->currentTube = tube;
                extruder->speed = 0.6f;
                extruder->maxLength = 1.5f;
                extruder->Activate();
                tubes.push_back(tube);
            }
        }
    }

    // One frame of one fixed step; a cut across every tube once a second (50 frames).
    void Frame(long frame) {
        if (frame % 50 == 0) {
            const glm::vec2 a(camera->GetWorldToScreenPoint({-1.f, 1.6f, 0.f}));
            const glm::vec2 b(camera->GetWorldToScreenPoint({8.5f, 1.6f, 0.f}));
            for (Tube* t : tubes)
                t->ropeSweepCut->ScreenSpaceCut({a, 0}, {b, 0});
        }
        const long before = gAllocations.load();
        long spawned = 0;
        for (Shredder* s : shredders)
            spawned -= s->SpawnedCount();
        scene.Tick(kStep);
        for (Shredder* s : shredders)
            spawned += s->SpawnedCount();
        pieces += spawned;
        // Pieces that fell away go, as the container takes them in the game.
        bool removed = false;
        if (frame % 10 == 0)
            for (Shredder* s : shredders)
                for (Transform* child : s->transform().Children())
                    if (child->Position().y < -1.f) scene.Destroy(child->gameObject()), removed = true;
        scene.EndFrame();
        // Pieces come and go: made in the rope step, their colliders join Bullet in the next frame.
        if (spawned > 0 || removed || spawnedBefore) pieceAllocations += gAllocations.load() - before;
        spawnedBefore = spawned > 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int steps = quick ? 200 : 2000;
    Log::SetQuiet(true);
    Time::Reset();
    Time::SetFixedDeltaTime(kStep);

    Bare bare;
    InScene inScene;
    for (int i = 0; i < 200; ++i) { // settle on the colliders (a whole frame, mesh included)
        bare.Step();
        inScene.scene.Tick(kStep);
        inScene.scene.EndFrame();
    }
    if (inScene.world.ColliderCount() != 6)
        std::printf("warning: %d colliders\n", inScene.world.ColliderCount());

    double bareMs = 1e30, sceneMs = 1e30, meshMs = 1e30;
    long allocations = 0, meshAllocations = 0;
    for (int round = 0; round < 3; ++round) {
        bareMs = std::min(bareMs, MsPerStep(steps, [&] { bare.Step(); }));
        const long before = gAllocations.load();
        sceneMs = std::min(sceneMs, MsPerStep(steps, [&] { inScene.Step(); }));
        allocations += gAllocations.load() - before;
        const long beforeMesh = gAllocations.load();
        meshMs = std::min(meshMs, MsPerStep(steps / 4, [&] { inScene.world.AfterLateUpdate(); }));
        meshAllocations += gAllocations.load() - beforeMesh;
    }
    if (inScene.contacts == 0) std::printf("warning: the ropes touched nothing\n");

    size_t vertices = 0;
    for (Rope* rope : inScene.ropes)
        vertices += size_t(rope->TubeMesh().VertexCount());
    std::printf(
        "rope scene (%s): %d ropes x %d particles, %d Bullet colliders, %d substeps, best of 3 x %d steps\n",
        quick ? "quick" : "full", kRopes, kParticles, inScene.world.ColliderCount(),
        inScene.world.Settings().substeps, steps);
    std::printf("bare step (RopeSimulation::Step):        %.3f ms\n", bareMs);
    std::printf("scene step (RopeWorld::FixedStep):       %.3f ms  (%.2fx the bare step)\n", sceneMs,
                sceneMs / bareMs);
    std::printf("tube meshes (RopeWorld::AfterLateUpdate): %.3f ms  (%zu vertices)\n", meshMs, vertices);
    std::printf("allocations in %d scene steps: %ld, in %d mesh rebuilds: %ld\n", 3 * steps, allocations,
                3 * (steps / 4), meshAllocations);

    TubeLoad tubes;
    long frame = 0;
    for (; frame < 500; ++frame) // warm: ten cuts, pools and lists at their size
        tubes.Frame(frame);
    const long piecesBefore = tubes.pieces;
    tubes.pieceAllocations = 0;
    const long before = gAllocations.load();
    const int frames = quick ? 250 : 1500;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        tubes.Frame(frame++);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    const long total = gAllocations.load() - before;
    const long made = tubes.pieces - piecesBefore;
    std::printf("tubes with cutting: 25 tubes, a cut across all every second, 5 shredders: %.3f ms per frame "
                "(one fixed step), %ld pieces in %d frames\n",
                ms, made, frames);
    std::printf(
        "allocations per frame once warm: %.2f in frames without pieces coming or going (%ld in those "
        "frames, %.1f per piece)\n",
        double(total - tubes.pieceAllocations) / frames, tubes.pieceAllocations,
        made ? double(tubes.pieceAllocations) / double(made) : 0.0);
    return 0;
}
