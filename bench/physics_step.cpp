// Physics step cost: our PhysicsWorld against a bare Bullet world doing the same work, side by side.
//
// Scene: a floor, N small boxes falling into a trigger volume that pushes every box inside it each
// step (a wind zone). The bare peer steps the same bodies and walks the same ghost pairs by hand.
// Also counts heap allocations per step in steady state (operator new and Bullet's allocator).
//
//   build/release/physics_step [boxes=400] [steps=600]
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <algorithm>
#include <atomic>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

// One counter for both allocators below. Readers take the difference of two loads, so allocations
// made while building a scene don't matter.
std::atomic<long> gAllocations{0};

void* CountedAlloc(size_t size) {
    ++gAllocations;
    return std::malloc(size);
}
// Goes straight to malloc rather than through operator new, so a Bullet block is counted once and
// not twice.
void* BulletAlloc(size_t size) {
    ++gAllocations;
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}

constexpr float kDt = 0.02f;
constexpr float kBox = 0.1f;
const btVector3 kWind(0.f, 0.f, 0.3f);

glm::vec3 StartPosition(int i) {
    const int side = 20;
    return {(i % side) * 0.15f - 1.5f, 0.3f + (i / (side * side)) * 0.15f,
            ((i / side) % side) * 0.15f - 1.5f};
}

// ---- ours ----

struct Wind : Component {
    void OnTriggerStay(Collider& other) override {
        // A collider without a body, such as the floor, gets no push. On a 0.05 kg box, 0.3 N
        // means 6 m/s² sideways. The value must stay equal to kWind, or the two worlds no longer
        // do the same work.
        if (Rigidbody* rb = other.AttachedRigidbody()) rb->AddForce({0.f, 0.f, 0.3f});
    }
};

struct Ours {
    Scene scene;
    // Initialised from scene, so it must stay declared after it.
    PhysicsWorld& world = PhysicsWorld::For(scene);
    explicit Ours(int boxes) {
        auto* floor = scene.CreateObject("Floor")->AddComponent<BoxCollider>();
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->SetSize({20, 1, 20});
        GameObject* zone = scene.CreateObject("Zone");
        zone->transform().SetPosition({0, 1, 0});
        auto* trigger = zone->AddComponent<BoxCollider>();
        trigger->SetSize({4, 2, 4});
        trigger->SetIsTrigger(true);
        zone->AddComponent<Wind>();
        for (int i = 0; i < boxes; ++i) {
            GameObject* go = scene.CreateObject("Piece");
            go->transform().SetPosition(StartPosition(i));
            go->AddComponent<BoxCollider>()->SetSize({kBox, kBox, kBox});
            go->AddComponent<Rigidbody>()->SetMass(0.05f);
        }
    }
    void Step() { world.FixedStep(kDt); }
};

// ---- bare Bullet ----

struct Bare {
    // Member order matters: world keeps pointers to the dispatcher, broadphase, solver and config,
    // so they are built before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    // Bullet takes half extents, so (10, 0.5, 10) is the same 20 x 1 x 20 floor that Ours builds
    // from full sizes.
    btBoxShape floorShape{btVector3(10, 0.5f, 10)};
    btBoxShape zoneShape{btVector3(2, 1, 2)};
    btBoxShape boxShape{btVector3(kBox / 2, kBox / 2, kBox / 2)};
    btCollisionObject floor;
    btPairCachingGhostObject zone;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btManifoldArray manifolds;
    std::vector<btRigidBody*> inside;

    explicit Bare(int boxes) {
        // Bullet fills a ghost object's own pair list only through this callback, so it is
        // installed before the zone enters the world.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes bounding boxes only for active objects, which is why the floor is
        // put to sleep below: it never moves.
        world.setForceUpdateAllAabbs(false);
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor.setFriction(0.6f);
        world.addCollisionObject(&floor);
        floor.forceActivationState(ISLAND_SLEEPING);
        zone.setCollisionShape(&zoneShape);
        zone.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)));
        zone.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(&zone);
        // Bullet skips a pair when both sides are inactive. Keeping the zone awake means contacts
        // with sleeping boxes are still computed.
        zone.forceActivationState(DISABLE_DEACTIVATION);
        // The margin is 0.2 * 0.05 = 0.01, a fifth of the half extent. It is set before the
        // inertia is calculated from the shape.
        boxShape.setMargin(0.2f * kBox / 2);
        btVector3 inertia;
        boxShape.calculateLocalInertia(0.05f, inertia);
        for (int i = 0; i < boxes; ++i) {
            const glm::vec3 p = StartPosition(i);
            btRigidBody::btRigidBodyConstructionInfo info(0.05f, nullptr, &boxShape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            // Bullet scales angular velocity by (1 - damping)^dt each step. This value, about
            // 0.049, makes that factor exactly 1 / (1 + 0.05 * dt), or 1 / 1.001 at 0.02 s.
            info.m_angularDamping = 1.f - std::pow(1.f / (1.f + 0.05f * kDt), 1.f / kDt);
            // The world keeps raw pointers to the bodies. Holding them by unique_ptr keeps their
            // addresses fixed while the vector grows.
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setSleepingThresholds(0.1f, 0.1f);
            bodies.back()->setFriction(0.6f);
            world.addRigidBody(bodies.back().get());
        }
        // Room for each box up front, so push_back in Step does not allocate during the count.
        inside.reserve(static_cast<size_t>(boxes));
    }
    ~Bare() {
        // The bodies and zone are declared after world and so die before it. They must leave the
        // world first, or it would hold dangling pointers.
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeCollisionObject(&zone);
        world.removeCollisionObject(&floor);
    }
    void Step() {
        // With zero substeps Bullet advances once by exactly kDt, without accumulating time or
        // interpolating.
        world.stepSimulation(kDt, 0);
        inside.clear();
        btBroadphasePairArray& pairs = zone.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            // The ghost's list holds only bounding box overlaps. The contact algorithm lives in
            // the world's own pair cache, so the same two proxies are looked up there, and a pair
            // without an algorithm has no contacts to read.
            btBroadphasePair* pair = world.getPairCache()->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
            if (!pair || !pair->m_algorithm) continue;
            // Emptying with resize(0) keeps the capacity, so the array is reused from pair to
            // pair.
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            // The zone may be either proxy of the pair, so the other object is whichever one is
            // not the zone.
            auto* other =
                a == &zone ? static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject) : a;
            bool touching = false;
            for (int m = 0; m < manifolds.size() && !touching; ++m)
                for (int k = 0; k < manifolds[m]->getNumContacts() && !touching; ++k)
                    touching = manifolds[m]->getContactPoint(k).getDistance() < 0.f;
            if (touching)
                if (btRigidBody* b = btRigidBody::upcast(other)) inside.push_back(b);
        }
        for (btRigidBody* b : inside) {
            // Bullet clears forces at the end of stepSimulation, so this push takes effect in the
            // next step. The body is woken as well, because a sleeping one would not be moved by
            // it.
            b->applyCentralForce(kWind);
            b->activate(true);
        }
    }
};

// Returns the mean time of one step, while allocations receives the total over all measured steps.
// The first 200 steps are neither timed nor counted.
template <class World> double MicrosPerStep(World& w, int steps, long& allocations) {
    for (int i = 0; i < 200; ++i) // settle and grow every buffer
        w.Step();
    const long before = gAllocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        w.Step();
    const auto t1 = std::chrono::steady_clock::now();
    allocations = gAllocations.load() - before;
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / steps;
}

} // namespace

// Kept out of line: inlined into this file, g++ flags the malloc/free pair as mismatched.
__attribute__((noinline)) void* operator new(size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so both delete forms must release it
// with free.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    // Must come before the first Bullet object, so that no block is taken from one allocator and
    // returned to the other.
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    Log::SetQuiet(true);
    Time::SetFixedDeltaTime(kDt);
    const int boxes = argc > 1 ? std::atoi(argv[1]) : 400;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 600;

    // Alternate the two a few times; report the best round of each (least disturbed by the machine).
    double ours = 1e30, bare = 1e30;
    long oursAlloc = 0, bareAlloc = 0;
    for (int round = 0; round < 3; ++round) {
        {
            // Each world lives in its own block, so it is gone before the other one is built and
            // timed.
            Bare b(boxes);
            bare = std::min(bare, MicrosPerStep(b, steps, bareAlloc));
        }
        {
            Ours o(boxes);
            ours = std::min(ours, MicrosPerStep(o, steps, oursAlloc));
        }
    }
    std::printf("boxes %d, steps %d (after 200 to settle)\n", boxes, steps);
    std::printf("  bare Bullet + hand-walked ghost  : %8.1f us/step, %ld allocations in all steps\n", bare,
                bareAlloc);
    std::printf("  PhysicsWorld (push/pull/triggers): %8.1f us/step, %ld allocations in all steps\n", ours,
                oursAlloc);
    std::printf("  ratio ours / bare                : %8.2f\n", ours / bare);

    // The rope's per-step shape list.
    Ours o(boxes);
    o.Step();
    std::vector<ColliderShape> shapes;
    // This untimed call lets the vector reach its size first, so its initial growth is not part of
    // the 1000 calls.
    o.world.CollectShapes(shapes);
    const auto t0 = std::chrono::steady_clock::now();
    const long before = gAllocations.load();
    for (int i = 0; i < 1000; ++i)
        o.world.CollectShapes(shapes);
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("  CollectShapes, %zu shapes        : %8.2f us/call, %ld allocations in 1000 calls\n",
                shapes.size(), std::chrono::duration<double, std::micro>(t1 - t0).count() / 1000,
                gAllocations.load() - before);
    return 0;
}
