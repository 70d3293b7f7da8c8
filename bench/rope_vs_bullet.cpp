// Our rope solver against Bullet's soft-body ropes, on the same hanging ropes, in one run.
//
//   rope_vs_bullet            full run (10 s to settle, 10 s measured per setting)
//   rope_vs_bullet --quick    2 s + 2 s, for a smoke test
//   rope_vs_bullet --falling  only the free-falling cases (with or without --quick)
//   rope_vs_bullet --sweep    ours alone on two falling cases at 1 to 8 substeps
//
// Each hanging case hangs `ropes` ropes of `nodes` nodes (0.025 apart) from a pinned end 0.9 of their
// length above a ground box; they start horizontal, swing down and settle. Throughput is nodes × steps
// per millisecond over the measured seconds; "mean" is the summed segment length over the rest length
// at the end, "worst" the longest segment over its rest length. Ours runs with the fewest substeps
// whose mean stays at or below 1.01; Bullet runs at piterations 4, 16 and 64.
// The free-falling cases are torn-off pieces: no pin (so no tethers), started hanging straight down
// 0.5 above the ground, falling, landing and piling up over 2 s; mean and worst are the largest seen in
// any step; throughput is the fastest of 5 timed drops on both sides. Ours runs with the fewest
// substeps that keep mean ≤ 1.02 and worst ≤ 1.10.
// The last lines compare 50 ropes × 128 nodes hanging and 50 × 32 falling (torn tubes are short). A second
// part times one step of the game's load: 25 ropes × 60 particles against 6 colliders.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
constexpr int kDrops = 5; // timed drops per falling case and setting, fastest kept

struct Case {
    int ropes;
    int nodes;
    bool falling = false; // torn pieces: no pin, dropped
};

struct Measure {
    double nodeStepsPerMs = 0;
    double stretch = 0; // mean
    double worst = 0;   // longest segment over its rest length
};

// Mean and worst over a set of segments given as (current length, rest length).
struct StretchSum {
    double current = 0, rest = 0, worst = 0;
    void Add(double length, double restLength) {
        current += length;
        rest += restLength;
        if (restLength > 0) worst = std::max(worst, length / restLength);
    }
    double Mean() const { return rest > 0 ? current / rest : 1; }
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
// Rope r's first and last point at the start.
// A falling piece starts 60 degrees from level, as a torn tube swings away from its cut.
glm::vec3 StartOf(const Case& c, int r) {
    return c.falling ? glm::vec3(0.0f, 0.5f + RopeLength(c) * 0.866f, RopeDepth(r))
                     : glm::vec3(0.0f, PinHeight(c), RopeDepth(r));
}
glm::vec3 EndOf(const Case& c, int r) {
    return c.falling ? glm::vec3(RopeLength(c) * 0.5f, 0.5f, RopeDepth(r))
                     : StartOf(c, r) + glm::vec3(RopeLength(c), 0.0f, 0.0f);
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
        ropes.push_back(std::make_unique<RopeActor>(
            sim, StraightRopePoints(StartOf(c, r), EndOf(c, r), c.nodes), ropeSettings));
        if (!c.falling) ropes.back()->Pin(0, {StartOf(c, r)});
    }
    const auto stretch = [&] {
        StretchSum sum;
        for (const auto& rope : ropes)
            for (const RopeElement& e : rope->Elements())
                sum.Add(glm::distance(glm::vec3(sim.ParticlePositions()[size_t(e.particleA)]),
                                      glm::vec3(sim.ParticlePositions()[size_t(e.particleB)])),
                        e.restLength);
        return sum;
    };

    for (int i = 0; i < timing.settleSteps; ++i)
        sim.Step(kStep);
    Measure m;
    if (!c.falling) {
        const double ms = TimeSteps(timing.measuredSteps, [&] { sim.Step(kStep); });
        const StretchSum end = stretch();
        return {double(c.ropes) * c.nodes * timing.measuredSteps / ms, end.Mean(), end.worst};
    }
    // Falling: the fastest of kDrops timed drops (one drop is only milliseconds of work), then one
    // more measuring every step.
    const auto restart = [&] {
        for (int r = 0; r < c.ropes; ++r) {
            ropes[size_t(r)].reset();
            ropes[size_t(r)] = std::make_unique<RopeActor>(
                sim, StraightRopePoints(StartOf(c, r), EndOf(c, r), c.nodes), ropeSettings);
        }
    };
    double ms = 1e30;
    for (int drop = 0; drop < kDrops; ++drop) {
        if (drop > 0) restart();
        ms = std::min(ms, TimeSteps(timing.measuredSteps, [&] { sim.Step(kStep); }));
    }
    m.nodeStepsPerMs = double(c.ropes) * c.nodes * timing.measuredSteps / ms;
    restart();
    for (int i = 0; i < timing.measuredSteps; ++i) {
        sim.Step(kStep);
        const StretchSum now = stretch();
        m.stretch = std::max(m.stretch, now.Mean());
        m.worst = std::max(m.worst, now.worst);
    }
    return m;
}

// ---- Bullet ----------------------------------------------------------------------------------------

Measure RunBulletOnce(const Case& c, int iterations, const Timing& timing, bool sample) {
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
        const glm::vec3 a = StartOf(c, r), b = EndOf(c, r);
        btSoftBody* rope = btSoftBodyHelpers::CreateRope(
            info, btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), c.nodes - 2, c.falling ? 0 : 1);
        rope->m_cfg.piterations = iterations;
        rope->m_cfg.kDP = kDamping * kStep;
        rope->m_cfg.kDF = kFriction;
        rope->getCollisionShape()->setMargin(kRadius);
        world.addSoftBody(rope);
        ropes.push_back(rope);
    }

    const auto stretch = [&] {
        StretchSum sum;
        for (btSoftBody* rope : ropes)
            for (int i = 0; i < rope->m_links.size(); ++i) {
                const btSoftBody::Link& link = rope->m_links[i];
                sum.Add((link.m_n[0]->m_x - link.m_n[1]->m_x).length(), link.m_rl);
            }
        return sum;
    };
    for (int i = 0; i < timing.settleSteps; ++i)
        world.stepSimulation(kStep, 1, kStep);
    Measure m;
    const double ms = TimeSteps(timing.measuredSteps, [&] {
        world.stepSimulation(kStep, 1, kStep);
        if (sample) {
            const StretchSum now = stretch();
            m.stretch = std::max(m.stretch, now.Mean());
            m.worst = std::max(m.worst, now.worst);
        }
    });
    if (!c.falling) {
        const StretchSum end = stretch();
        m.stretch = end.Mean();
        m.worst = end.worst;
    }
    for (btSoftBody* rope : ropes) {
        world.removeSoftBody(rope);
        delete rope;
    }
    world.removeRigidBody(&ground);
    m.nodeStepsPerMs = double(c.ropes) * c.nodes * timing.measuredSteps / ms;
    return m;
}

// Falling cases: the fastest of kDrops timed drops, then one sampled every step (outside the timing).
Measure RunBullet(const Case& c, int iterations, const Timing& timing) {
    if (!c.falling) return RunBulletOnce(c, iterations, timing, false);
    Measure m = RunBulletOnce(c, iterations, timing, true);
    m.nodeStepsPerMs = 0;
    for (int drop = 0; drop < kDrops; ++drop)
        m.nodeStepsPerMs =
            std::max(m.nodeStepsPerMs, RunBulletOnce(c, iterations, timing, false).nodeStepsPerMs);
    return m;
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
    bool quick = false, onlyFalling = false;
    for (int i = 1; i < argc; ++i) {
        quick = quick || std::strcmp(argv[i], "--quick") == 0;
        onlyFalling = onlyFalling || std::strcmp(argv[i], "--falling") == 0;
        if (std::strcmp(argv[i], "--sweep") == 0) { // stretch of every falling case at each substep count
            Log::SetQuiet(true);
            for (const Case& c : {Case{10, 32, true}, Case{50, 128, true}})
                for (int s : {1, 2, 3, 4, 6, 8}) {
                    const Measure m = RunOurs(c, s, Timing{0, 100});
                    std::printf(
                        "%d x %d falling, %d substeps: mean %.4f worst %.4f, %.0f node-steps per ms\n",
                        c.ropes, c.nodes, s, m.stretch, m.worst, m.nodeStepsPerMs);
                }
            return 0;
        }
    }
    const Timing timing = quick ? Timing{100, 100} : Timing{500, 500};
    const Timing falling{0, 100}; // the whole 2 s drop, in both runs
    Log::SetQuiet(true);
    std::printf(
        "rope vs bullet soft-body ropes (%s): step %.2f s, %d steps to settle, %d measured, %u cores\n",
        quick ? "quick" : "full", kStep, timing.settleSteps, timing.measuredSteps,
        std::thread::hardware_concurrency());
    std::printf("%-20s %-16s %18s %8s %8s\n", "case", "solver", "node-steps per ms", "mean", "worst");

    const Case cases[] = {{1, 32},        {1, 128},        {1, 512},       {10, 32},  {10, 128},
                          {10, 512},      {50, 32},        {50, 128},      {50, 512}, {10, 32, true},
                          {50, 32, true}, {10, 128, true}, {50, 128, true}};
    struct Headline {
        Measure ours, bullet;
        int iterations = 0, substeps = 0;
    } hanging, dropped;
    for (const Case& c : cases) {
        if (onlyFalling && !c.falling) continue;
        char name[32];
        std::snprintf(name, sizeof name, "%d x %d%s", c.ropes, c.nodes, c.falling ? " falling" : "");
        const Timing& t = c.falling ? falling : timing;
        const auto goodEnough = [&](const Measure& m) {
            return c.falling ? m.stretch <= 1.02 && m.worst <= 1.10 : m.stretch <= kMaxStretch;
        };

        // Ours: the fewest substeps that keep the rope from stretching
        Measure ours;
        int substeps = 1;
        for (int s : {1, 2, 3, 4, 6, 8, 12, 16}) {
            substeps = s;
            ours = RunOurs(c, s, t);
            if (goodEnough(ours)) break;
        }
        char label[32];
        std::snprintf(label, sizeof label, "ours %d substep%s", substeps, substeps > 1 ? "s" : "");
        std::printf("%-20s %-16s %18.0f %8.4f %8.4f\n", name, label, ours.nodeStepsPerMs, ours.stretch,
                    ours.worst);

        // Bullet: the cheapest setting that stretches no more than ours (falling: its worst segment, as
        // every mean stays within 0.1 % of 1 in a fall), else the most iterations
        Measure chosen;
        int chosenIterations = 0;
        for (int iterations : kBulletIterations) {
            const Measure bullet = RunBullet(c, iterations, t);
            std::snprintf(label, sizeof label, "bullet pit %d", iterations);
            std::printf("%-20s %-16s %18.0f %8.4f %8.4f\n", "", label, bullet.nodeStepsPerMs, bullet.stretch,
                        bullet.worst);
            const bool asGood = c.falling ? bullet.worst <= ours.worst : bullet.stretch <= ours.stretch;
            if (chosenIterations == 0 && asGood) chosen = bullet, chosenIterations = iterations;
            if (iterations == kBulletIterations[2] && chosenIterations == 0)
                chosen = bullet, chosenIterations = iterations;
        }
        std::printf("%-20s %-16s %17.1fx\n", "", "speedup", ours.nodeStepsPerMs / chosen.nodeStepsPerMs);
        // Torn-off tubes are short: the falling headline is 50 pieces of 32 nodes.
        if (c.ropes == 50 && c.nodes == (c.falling ? 32 : 128))
            (c.falling ? dropped : hanging) = {ours, chosen, chosenIterations, substeps};
    }

    const double gameMs = GameLoadStepMs(quick ? 200 : 2000);
    std::printf("game load, 25 ropes x 60 particles, 6 colliders, %d substeps: %.3f ms per step\n",
                RopeSimulationSettings{}.substeps, gameMs);
    for (const auto& [what, h] : {std::pair{"hanging", hanging}, std::pair{"falling", dropped}}) {
        std::printf("headline %s compares ours at %d substeps with bullet piterations %d\n", what, h.substeps,
                    h.iterations);
        std::printf(
            "rope speedup vs bullet, %s: %.1fx at mean stretch %.4f (worst %.4f) vs %.4f (worst %.4f)\n",
            what, h.ours.nodeStepsPerMs / h.bullet.nodeStepsPerMs, h.ours.stretch, h.ours.worst,
            h.bullet.stretch, h.bullet.worst);
    }
    return 0;
}
