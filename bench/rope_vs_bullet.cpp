// Our rope solver against Bullet's soft-body ropes, on the same hanging ropes, in one run.
//
//   rope_vs_bullet            full run (10 s to settle, 10 s measured per setting)
//   rope_vs_bullet --quick    2 s + 2 s, for a smoke test
//
// Each case hangs `ropes` ropes of `nodes` nodes (0.025 apart) from a pinned end 0.9 of their length
// above a ground box; they start horizontal, swing down and settle. Throughput is nodes × steps per
// millisecond over the measured seconds; stretch is the summed segment length over the rest length at
// the end. Ours runs with the fewest substeps whose stretch stays at or below 1.01; Bullet runs at
// piterations 4, 16 and 64. The last line compares 50 ropes × 128 nodes. A second part times one
// step of the game's load: 25 ropes × 60 particles against 6 colliders.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter" // in Bullet's own headers
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/rope/RopeActor.h"
#include "platform/rope/RopeSimulation.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 0.025f;
constexpr float kRadius = 0.0125f;
constexpr float kDamping = 0.5f; // 1/s, the same share of velocity lost per second in both
constexpr float kFriction = 0.2f;
constexpr float kMaxStretch = 1.01f;
const int kBulletIterations[] = {4, 16, 64};

struct Case {
    int ropes;
    int nodes;
};

struct Measure {
    double nodeStepsPerMs = 0;
    double stretch = 0;
};

struct Timing {
    int settleSteps;
    int measuredSteps;
};

// Where rope r of a case starts: pinned at x = 0, lying along +x, ropes 0.1 apart in z.
float RopeLength(const Case& c) {
    return kSpacing * float(c.nodes - 1);
}
float PinHeight(const Case& c) {
    return 0.9f * RopeLength(c);
}
float RopeDepth(int r) {
    return 0.1f * float(r);
}

template <class StepFn> double TimeSteps(int steps, StepFn step) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// ---- Ours ------------------------------------------------------------------------------------------

Measure RunOurs(const Case& c, int substeps, const Timing& timing) {
    RopeSimulationSettings settings;
    settings.substeps = substeps;
    settings.damping = kDamping;
    RopeSimulation sim(settings);
    const float length = RopeLength(c);
    RopeCollider ground{RopeColliderKind::Box, {length * 0.5f, -0.5f, RopeDepth(c.ropes) * 0.5f}};
    ground.halfExtents = {length * 1.5f + 1.0f, 0.5f, RopeDepth(c.ropes) * 0.5f + 1.0f};
    ground.friction = kFriction;
    sim.AddCollider(ground);

    RopeActorSettings ropeSettings;
    ropeSettings.particleRadius = kRadius;
    std::vector<std::unique_ptr<RopeActor>> ropes;
    for (int r = 0; r < c.ropes; ++r) {
        const glm::vec3 pin(0.0f, PinHeight(c), RopeDepth(r));
        ropes.push_back(std::make_unique<RopeActor>(
            sim, StraightRopePoints(pin, pin + glm::vec3(length, 0.0f, 0.0f), c.nodes), ropeSettings));
        ropes.back()->Pin(0, {pin});
    }

    for (int i = 0; i < timing.settleSteps; ++i)
        sim.Step(kStep);
    const double ms = TimeSteps(timing.measuredSteps, [&] { sim.Step(kStep); });

    double current = 0, rest = 0;
    for (const auto& rope : ropes)
        for (const RopeElement& e : rope->Elements()) {
            current += glm::distance(glm::vec3(sim.ParticlePositions()[size_t(e.particleA)]),
                                     glm::vec3(sim.ParticlePositions()[size_t(e.particleB)]));
            rest += e.restLength;
        }
    return {double(c.ropes) * c.nodes * timing.measuredSteps / ms, current / rest};
}

// ---- Bullet ----------------------------------------------------------------------------------------

Measure RunBullet(const Case& c, int iterations, const Timing& timing) {
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    const btVector3 gravity(0, -9.81f, 0);
    world.setGravity(gravity);
    btSoftBodyWorldInfo& info = world.getWorldInfo();
    info.m_gravity = gravity;
    info.m_sparsesdf.Initialize();

    const float length = RopeLength(c);
    btBoxShape groundShape(btVector3(length * 1.5f + 1.0f, 0.5f, RopeDepth(c.ropes) * 0.5f + 1.0f));
    btDefaultMotionState groundMotion(
        btTransform(btQuaternion::getIdentity(), btVector3(length * 0.5f, -0.5f, RopeDepth(c.ropes) * 0.5f)));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, &groundMotion, &groundShape));
    ground.setFriction(kFriction);
    world.addRigidBody(&ground);

    std::vector<btSoftBody*> ropes;
    for (int r = 0; r < c.ropes; ++r) {
        const btVector3 pin(0, PinHeight(c), RopeDepth(r));
        btSoftBody* rope =
            btSoftBodyHelpers::CreateRope(info, pin, pin + btVector3(length, 0, 0), c.nodes - 2, 1);
        rope->m_cfg.piterations = iterations;
        rope->m_cfg.kDP = kDamping * kStep;
        rope->m_cfg.kDF = kFriction;
        rope->getCollisionShape()->setMargin(kRadius);
        world.addSoftBody(rope);
        ropes.push_back(rope);
    }

    for (int i = 0; i < timing.settleSteps; ++i)
        world.stepSimulation(kStep, 1, kStep);
    const double ms = TimeSteps(timing.measuredSteps, [&] { world.stepSimulation(kStep, 1, kStep); });

    double current = 0, rest = 0;
    for (btSoftBody* rope : ropes)
        for (int i = 0; i < rope->m_links.size(); ++i) {
            const btSoftBody::Link& link = rope->m_links[i];
            current += (link.m_n[0]->m_x - link.m_n[1]->m_x).length();
            rest += link.m_rl;
        }
    for (btSoftBody* rope : ropes) {
        world.removeSoftBody(rope);
        delete rope;
    }
    world.removeRigidBody(&ground);
    return {double(c.ropes) * c.nodes * timing.measuredSteps / ms, current / rest};
}

// ---- The game's load -------------------------------------------------------------------------------

// 25 hanging tubes of 60 particles (1.5 long) in a row, draped over and resting on 6 colliders.
double GameLoadStepMs(int steps) {
    RopeSimulation sim;
    const glm::quat none{1, 0, 0, 0};
    const glm::quat tilt = glm::angleAxis(0.4f, glm::vec3(0, 0, 1));
    const glm::quat lying = glm::angleAxis(1.5707964f, glm::vec3(0, 0, 1));
    sim.AddCollider({RopeColliderKind::Box, {1.8f, -0.5f, 0.0f}, none, {3.0f, 0.5f, 1.0f}});  // floor
    sim.AddCollider({RopeColliderKind::Box, {0.6f, 0.3f, 0.0f}, tilt, {0.5f, 0.1f, 0.5f}});   // shredder lid
    sim.AddCollider({RopeColliderKind::Capsule, {2.4f, 0.6f, 0.0f}, lying, {}, 0.08f, 0.8f}); // gear axle
    sim.AddCollider({RopeColliderKind::Capsule, {1.0f, 0.9f, 0.0f}, lying, {}, 0.05f, 0.6f}); // bar
    sim.AddCollider({RopeColliderKind::Sphere, {3.2f, 0.4f, 0.0f}, none, {}, 0.25f});         // saw hub
    sim.AddCollider({RopeColliderKind::Box, {0.2f, 0.1f, 0.0f}, none, {0.15f, 0.1f, 0.3f}});  // piece bin
    int reported = 0;
    auto handler =
        sim.ContactsReported.Subscribe([&](const RopeSimulation& s, std::span<const RopeContact> contacts) {
            for (const RopeContact& contact : contacts)
                if (contact.distance < 0.01f && s.ColliderOf(contact.colliderIndex) == nullptr) ++reported;
        });

    std::vector<std::unique_ptr<RopeActor>> ropes;
    for (int r = 0; r < 25; ++r) {
        const glm::vec3 nozzle(0.15f * float(r), 1.4f, 0.0f);
        const glm::vec3 aside(0.3f, -0.2f, 0.0f); // start bent so that they swing into the colliders
        ropes.push_back(std::make_unique<RopeActor>(
            sim, StraightRopePoints(nozzle, nozzle + glm::normalize(aside) * 1.5f, 60)));
        ropes.back()->Pin(0, {nozzle});
    }
    for (int i = 0; i < 200; ++i)
        sim.Step(kStep);
    const double ms = TimeSteps(steps, [&] { sim.Step(kStep); });
    if (reported == 0) std::printf("  (warning: the game load made no contact)\n");
    return ms / steps;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const Timing timing = quick ? Timing{100, 100} : Timing{500, 500};
    Log::SetQuiet(true);
    std::printf(
        "rope vs bullet soft-body ropes (%s): step %.2f s, %d steps to settle, %d measured, %u cores\n",
        quick ? "quick" : "full", kStep, timing.settleSteps, timing.measuredSteps,
        std::thread::hardware_concurrency());
    std::printf("%-16s %-16s %18s %10s\n", "case", "solver", "node-steps per ms", "stretch");

    const Case cases[] = {{1, 32},   {1, 128}, {1, 512},  {10, 32}, {10, 128},
                          {10, 512}, {50, 32}, {50, 128}, {50, 512}};
    Measure oursHeadline, bulletHeadline;
    int headlineIterations = 0;
    for (const Case& c : cases) {
        char name[32];
        std::snprintf(name, sizeof name, "%d x %d", c.ropes, c.nodes);

        // Ours: the fewest substeps that keep the rope from stretching
        Measure ours;
        int substeps = 1;
        for (int s : {1, 2, 3, 4, 6, 8, 12, 16}) {
            substeps = s;
            ours = RunOurs(c, s, timing);
            if (ours.stretch <= kMaxStretch) break;
        }
        char label[32];
        std::snprintf(label, sizeof label, "ours %d substep%s", substeps, substeps > 1 ? "s" : "");
        std::printf("%-16s %-16s %18.0f %10.4f\n", name, label, ours.nodeStepsPerMs, ours.stretch);

        // Bullet: the cheapest setting that stretches no more than ours, else the most iterations
        Measure chosen;
        int chosenIterations = 0;
        for (int iterations : kBulletIterations) {
            const Measure bullet = RunBullet(c, iterations, timing);
            std::snprintf(label, sizeof label, "bullet pit %d", iterations);
            std::printf("%-16s %-16s %18.0f %10.4f\n", "", label, bullet.nodeStepsPerMs, bullet.stretch);
            if (chosenIterations == 0 && bullet.stretch <= ours.stretch)
                chosen = bullet, chosenIterations = iterations;
            if (iterations == kBulletIterations[2] && chosenIterations == 0)
                chosen = bullet, chosenIterations = iterations;
        }
        std::printf("%-16s %-16s %17.1fx\n", "", "speedup", ours.nodeStepsPerMs / chosen.nodeStepsPerMs);
        if (c.ropes == 50 && c.nodes == 128)
            oursHeadline = ours, bulletHeadline = chosen, headlineIterations = chosenIterations;
    }

    const double gameMs = GameLoadStepMs(quick ? 200 : 2000);
    std::printf("game load, 25 ropes x 60 particles, 6 colliders, %d substeps: %.3f ms per step\n",
                RopeSimulationSettings{}.substeps, gameMs);
    std::printf("headline compares bullet piterations %d\n", headlineIterations);
    std::printf("rope speedup vs bullet: %.1fx at stretch %.4f vs %.4f\n",
                oursHeadline.nodeStepsPerMs / bulletHeadline.nodeStepsPerMs, oursHeadline.stretch,
                bulletHeadline.stretch);
    return 0;
}
