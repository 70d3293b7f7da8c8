// Our rope solver against Bullet's soft-body ropes, on the same ropes, in one run.
//
//   rope_vs_bullet            full run (10 s to settle, 10 s measured per setting)
//   rope_vs_bullet --quick    2 s + 2 s, for a smoke test
//   rope_vs_bullet --falling  only the free-falling cases (with or without --quick)
//   rope_vs_bullet --sweep    ours alone on two falling cases at 1 to 8 substeps
//
// Each hanging case hangs `ropes` ropes of `nodes` nodes (0.025 apart) from a pinned end 0.9 of their
// length above a ground box; they start horizontal, swing down and settle. Throughput is nodes × steps
// per millisecond of the thread's CPU time over the measured seconds; "mean" is the summed segment
// length over the rest length at the end, "worst" the longest segment over its rest length. Ours runs
// with the fewest substeps whose mean stays at or below 1.01; Bullet at every `piterations` of
// kBulletIterations. Every solver settles first, then the measured steps go round all of them in
// chunks, so a busy spell of the machine falls on every side alike.
// The free-falling cases are torn-off pieces: no pin (so no tethers), started 60° from level 0.5
// above the ground, falling, landing and piling up over 2 s; mean and worst are the largest seen in
// any step of one drop; throughput is the fastest of 5 rounds in which every solver drops once. Ours
// runs with the fewest substeps that keep mean ≤ 1.02 and worst ≤ 1.10.
// Each case is compared with the cheapest Bullet setting at least as good as ours (falling: on the
// worst segment; hanging: on the mean), or says that none is. The last lines are 50 ropes × 128 nodes
// hanging and 50 × 32 falling (torn tubes are short). A second part times one step of the game's load:
// 25 ropes × 60 particles against 6 colliders.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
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
const int kBulletIterations[] = {4, 16, 20, 24, 32, 48, 64};
constexpr int kSettings = int(std::size(kBulletIterations));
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

// The thread's own CPU time: other processes on a shared machine do not count.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

template <class StepFn> double TimeSteps(int steps, StepFn step) {
    const double start = ThreadMs();
    for (int i = 0; i < steps; ++i)
        step();
    return ThreadMs() - start;
}

// A case's ropes in one solver: Step, Stretch over every segment, and a new drop for falling cases.
class Solver {
public:
    virtual ~Solver() = default;
    virtual void Step() = 0;
    virtual StretchSum Stretch() const = 0;
};

// ---- Ours ------------------------------------------------------------------------------------------

class Ours final : public Solver {
public:
    Ours(const Case& c, int substeps) : c_(c), sim_(Settings(substeps)) {
        const float length = RopeLength(c);
        RopeCollider ground{RopeColliderKind::Box, {length * 0.5f, -0.5f, RopeDepth(c.ropes) * 0.5f}};
        ground.halfExtents = {length * 1.5f + 1.0f, 0.5f, RopeDepth(c.ropes) * 0.5f + 1.0f};
        ground.friction = kFriction;
        sim_.AddCollider(ground);
        ropeSettings_.particleRadius = kRadius;
        for (int r = 0; r < c.ropes; ++r) {
            ropes_.push_back(std::make_unique<RopeActor>(
                sim_, StraightRopePoints(StartOf(c, r), EndOf(c, r), c.nodes), ropeSettings_));
            if (!c.falling) ropes_.back()->Pin(0, {StartOf(c, r)});
        }
    }
    void Step() override { sim_.Step(kStep); }
    StretchSum Stretch() const override {
        StretchSum sum;
        for (const auto& rope : ropes_)
            for (const RopeElement& e : rope->Elements())
                sum.Add(glm::distance(glm::vec3(sim_.ParticlePositions()[size_t(e.particleA)]),
                                      glm::vec3(sim_.ParticlePositions()[size_t(e.particleB)])),
                        e.restLength);
        return sum;
    }

private:
    static RopeSimulationSettings Settings(int substeps) {
        RopeSimulationSettings settings;
        settings.substeps = substeps;
        settings.damping = kDamping;
        return settings;
    }
    Case c_;
    RopeSimulation sim_;
    RopeActorSettings ropeSettings_;
    std::vector<std::unique_ptr<RopeActor>> ropes_;
};

// ---- Bullet ----------------------------------------------------------------------------------------

class BulletRopes final : public Solver {
public:
    BulletRopes(const Case& c, int iterations) {
        const btVector3 gravity(0, -9.81f, 0);
        world_.setGravity(gravity);
        btSoftBodyWorldInfo& info = world_.getWorldInfo();
        info.m_gravity = gravity;
        info.m_sparsesdf.Initialize();
        const float length = RopeLength(c);
        groundShape_ = std::make_unique<btBoxShape>(
            btVector3(length * 1.5f + 1.0f, 0.5f, RopeDepth(c.ropes) * 0.5f + 1.0f));
        groundMotion_ = std::make_unique<btDefaultMotionState>(btTransform(
            btQuaternion::getIdentity(), btVector3(length * 0.5f, -0.5f, RopeDepth(c.ropes) * 0.5f)));
        ground_ = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, groundMotion_.get(), groundShape_.get()));
        ground_->setFriction(kFriction);
        world_.addRigidBody(ground_.get());
        for (int r = 0; r < c.ropes; ++r) {
            const glm::vec3 a = StartOf(c, r), b = EndOf(c, r);
            btSoftBody* rope = btSoftBodyHelpers::CreateRope(
                info, btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), c.nodes - 2, c.falling ? 0 : 1);
            rope->m_cfg.piterations = iterations;
            rope->m_cfg.kDP = kDamping * kStep;
            rope->m_cfg.kDF = kFriction;
            rope->getCollisionShape()->setMargin(kRadius);
            world_.addSoftBody(rope);
            ropes_.push_back(rope);
        }
    }
    ~BulletRopes() override {
        for (btSoftBody* rope : ropes_) {
            world_.removeSoftBody(rope);
            delete rope;
        }
        world_.removeRigidBody(ground_.get());
    }
    BulletRopes(const BulletRopes&) = delete;
    BulletRopes& operator=(const BulletRopes&) = delete;

    void Step() override { world_.stepSimulation(kStep, 1, kStep); }
    StretchSum Stretch() const override {
        StretchSum sum;
        for (const btSoftBody* rope : ropes_)
            for (int i = 0; i < rope->m_links.size(); ++i) {
                const btSoftBody::Link& link = rope->m_links[i];
                sum.Add((link.m_n[0]->m_x - link.m_n[1]->m_x).length(), link.m_rl);
            }
        return sum;
    }

private:
    btSoftBodyRigidBodyCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btSoftRigidDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::unique_ptr<btBoxShape> groundShape_;
    std::unique_ptr<btDefaultMotionState> groundMotion_;
    std::unique_ptr<btRigidBody> ground_;
    std::vector<btSoftBody*> ropes_;
};

// Entry 0 is ours at `substeps`, then Bullet at each of kBulletIterations.
std::unique_ptr<Solver> Make(const Case& c, int entry, int substeps) {
    if (entry == 0) return std::make_unique<Ours>(c, substeps);
    return std::make_unique<BulletRopes>(c, kBulletIterations[entry - 1]);
}

// Hanging: every solver settles, then the measured steps go round them in chunks of 25, each chunk
// timed on its own; stretch at the end.
std::vector<Measure> MeasureHanging(const Case& c, int substeps, const Timing& timing, int entries) {
    std::vector<std::unique_ptr<Solver>> solvers;
    for (int e = 0; e < entries; ++e) {
        solvers.push_back(Make(c, e, substeps));
        for (int i = 0; i < timing.settleSteps; ++i)
            solvers.back()->Step();
    }
    std::vector<double> ms(size_t(entries), 0.0);
    constexpr int kChunk = 25;
    for (int done = 0; done < timing.measuredSteps; done += kChunk) {
        const int n = std::min(kChunk, timing.measuredSteps - done);
        for (int e = 0; e < entries; ++e)
            ms[size_t(e)] += TimeSteps(n, [&] { solvers[size_t(e)]->Step(); });
    }
    std::vector<Measure> out;
    for (int e = 0; e < entries; ++e) {
        const StretchSum end = solvers[size_t(e)]->Stretch();
        out.push_back(
            {double(c.ropes) * c.nodes * timing.measuredSteps / ms[size_t(e)], end.Mean(), end.worst});
    }
    return out;
}

// Falling: one drop per solver sampled every step (mean and worst, untimed), then kDrops rounds in
// which every solver drops once, timed; the fastest drop of each.
Measure SampledDrop(const Case& c, int entry, int substeps, int steps) {
    const std::unique_ptr<Solver> solver = Make(c, entry, substeps);
    Measure m;
    for (int i = 0; i < steps; ++i) {
        solver->Step();
        const StretchSum now = solver->Stretch();
        m.stretch = std::max(m.stretch, now.Mean());
        m.worst = std::max(m.worst, now.worst);
    }
    return m;
}

std::vector<Measure> MeasureFalling(const Case& c, int substeps, const Timing& timing, int entries) {
    std::vector<Measure> out;
    for (int e = 0; e < entries; ++e)
        out.push_back(SampledDrop(c, e, substeps, timing.measuredSteps));
    std::vector<double> best(size_t(entries), 1e30);
    for (int drop = 0; drop < kDrops; ++drop)
        for (int e = 0; e < entries; ++e) {
            const std::unique_ptr<Solver> solver = Make(c, e, substeps);
            best[size_t(e)] =
                std::min(best[size_t(e)], TimeSteps(timing.measuredSteps, [&] { solver->Step(); }));
        }
    for (int e = 0; e < entries; ++e)
        out[size_t(e)].nodeStepsPerMs = double(c.ropes) * c.nodes * timing.measuredSteps / best[size_t(e)];
    return out;
}

// Ours alone, for choosing its substeps and for --sweep.
Measure RunOurs(const Case& c, int substeps, const Timing& timing) {
    return c.falling ? MeasureFalling(c, substeps, timing, 1)[0] : MeasureHanging(c, substeps, timing, 1)[0];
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
        int iterations = 0, substeps = 0; // iterations 0: no setting was as good as ours
        bool measured = false;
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
        int substeps = 1;
        for (int s : {1, 2, 3, 4, 6, 8, 12, 16}) {
            substeps = s;
            if (goodEnough(RunOurs(c, s, t))) break;
        }
        const std::vector<Measure> m = c.falling ? MeasureFalling(c, substeps, t, 1 + kSettings)
                                                 : MeasureHanging(c, substeps, t, 1 + kSettings);
        const Measure& ours = m[0];
        char label[32];
        std::snprintf(label, sizeof label, "ours %d substep%s", substeps, substeps > 1 ? "s" : "");
        std::printf("%-20s %-16s %18.0f %8.4f %8.4f\n", name, label, ours.nodeStepsPerMs, ours.stretch,
                    ours.worst);

        // Bullet: the cheapest setting at least as good as ours (falling: on the worst segment, as every
        // mean stays within 0.1 % of 1 in a fall; hanging: on the mean)
        int chosen = 0;
        for (int e = 1; e <= kSettings; ++e) {
            const Measure& bullet = m[size_t(e)];
            std::snprintf(label, sizeof label, "bullet pit %d", kBulletIterations[e - 1]);
            std::printf("%-20s %-16s %18.0f %8.4f %8.4f\n", "", label, bullet.nodeStepsPerMs, bullet.stretch,
                        bullet.worst);
            const bool asGood = c.falling ? bullet.worst <= ours.worst : bullet.stretch <= ours.stretch;
            if (chosen == 0 && asGood) chosen = e;
        }
        if (chosen > 0)
            std::printf("%-20s %-16s %17.1fx against pit %d\n", "", "speedup",
                        ours.nodeStepsPerMs / m[size_t(chosen)].nodeStepsPerMs,
                        kBulletIterations[chosen - 1]);
        else
            std::printf("%-20s %-16s none as good; %.1fx against pit %d\n", "", "speedup",
                        ours.nodeStepsPerMs / m.back().nodeStepsPerMs, kBulletIterations[kSettings - 1]);
        // Torn-off tubes are short: the falling headline is 50 pieces of 32 nodes.
        if (c.ropes == 50 && c.nodes == (c.falling ? 32 : 128))
            (c.falling ? dropped : hanging) = {ours, chosen > 0 ? m[size_t(chosen)] : m.back(),
                                               chosen > 0 ? kBulletIterations[chosen - 1] : 0, substeps,
                                               true};
    }

    const double gameMs = GameLoadStepMs(quick ? 200 : 2000);
    std::printf("game load, 25 ropes x 60 particles, 6 colliders, %d substeps: %.3f ms per step\n",
                RopeSimulationSettings{}.substeps, gameMs);
    for (const auto& [what, h] : {std::pair{"hanging", hanging}, std::pair{"falling", dropped}}) {
        if (!h.measured) continue;
        if (h.iterations > 0)
            std::printf("headline %s compares ours at %d substeps with bullet piterations %d, the cheapest "
                        "setting at least as good\n",
                        what, h.substeps, h.iterations);
        else
            std::printf("headline %s: no bullet setting is as good as ours at %d substeps; against "
                        "piterations %d\n",
                        what, h.substeps, kBulletIterations[kSettings - 1]);
        std::printf(
            "rope speedup vs bullet, %s: %.1fx at mean stretch %.4f (worst %.4f) vs %.4f (worst %.4f)\n",
            what, h.ours.nodeStepsPerMs / h.bullet.nodeStepsPerMs, h.ours.stretch, h.ours.worst,
            h.bullet.stretch, h.bullet.worst);
    }
    return 0;
}
