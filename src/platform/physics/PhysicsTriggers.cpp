// PhysicsWorld: trigger overlaps after each step, and their Enter/Stay callbacks.
//
// Ghost objects only know which bounds overlap. The world's narrow phase has already run on those
// pairs during the step (triggers have no contact response but still get manifolds), so a pair
// counts while any of its manifold points penetrates. Pairs are keyed by the colliders' enable
// serials: a collider that is disabled and enabled again enters again, and a reused index never
// continues someone else's overlap.
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
    const int f = o->getUserIndex();
    if (f & kCollider) return static_cast<Collider*>(o->getUserPointer());
    if (!(f & kBody)) return nullptr;
    const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
    if (rb->solids_.empty()) return nullptr;
    if (!rb->usesCompound_) return rb->solids_[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(rb->solids_.size())) return nullptr;
    return rb->solids_[static_cast<size_t>(childIndex)];
}

Collider* PhysicsWorld::LiveCollider(int index, uint32_t serial) const {
    if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
    Collider* c = slots_[static_cast<size_t>(index)];
    return c && c->registered_ && c->serial_ == serial ? c : nullptr;
}

void PhysicsWorld::AddPair(const Collider* a, const Collider* b) {
    if (a->serial_ > b->serial_) std::swap(a, b);
    pairs_.push_back({(static_cast<uint64_t>(a->serial_) << 32) | b->serial_, a->index_, b->index_,
                      a->serial_, b->serial_});
}

void PhysicsWorld::UpdateTriggers() {
    pairs_.clear();
    btOverlappingPairCache* worldPairs = impl_->world.getPairCache();
    btManifoldArray& manifolds = impl_->manifolds;
    for (Collider* trigger : triggers_) {
        auto* ghost = static_cast<btPairCachingGhostObject*>(trigger->object_.get());
        btBroadphasePairArray& candidates = ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < candidates.size(); ++i) {
            const btBroadphasePair& candidate = candidates[i];
            btBroadphasePair* pair = worldPairs->findPair(candidate.m_pProxy0, candidate.m_pProxy1);
            if (!pair || !pair->m_algorithm) continue;
            auto* a = static_cast<const btCollisionObject*>(candidate.m_pProxy0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(candidate.m_pProxy1->m_clientObject);
            const btCollisionObject* other = a == ghost ? b : a;
            const bool perChild = (other->getUserIndex() & kBody) &&
                                  static_cast<const Rigidbody*>(other->getUserPointer())->usesCompound_;
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            bool found = false;
            for (int m = 0; m < manifolds.size() && !found; ++m) {
                const btPersistentManifold* manifold = manifolds[m];
                const bool ghostFirst = manifold->getBody0() == ghost;
                for (int k = 0; k < manifold->getNumContacts() && !found; ++k) {
                    const btManifoldPoint& point = manifold->getContactPoint(k);
                    if (point.getDistance() >= 0.f) continue; // within the contact margin only
                    const Collider* c = ColliderOf(other, ghostFirst ? point.m_index1 : point.m_index0);
                    if (!c || !c->registered_) continue;
                    AddPair(trigger, c);
                    found = !perChild; // a compound may touch with several of its colliders
                }
            }
        }
    }
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end(),
                             [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                 pairs_.end());

    for (const TriggerPair& p : pairs_) {
        const bool entered = !std::binary_search(previousPairs_.begin(), previousPairs_.end(), p);
        if (entered) Deliver(p, true);
        Deliver(p, false);
    }
    previousPairs_.swap(pairs_);
}

void PhysicsWorld::Deliver(const TriggerPair& p, bool enter) {
    DeliverTo(p.indexA, p.serialA, p.indexB, p.serialB, false, enter);
    DeliverTo(p.indexA, p.serialA, p.indexB, p.serialB, true, enter);
    DeliverTo(p.indexB, p.serialB, p.indexA, p.serialA, false, enter);
    DeliverTo(p.indexB, p.serialB, p.indexA, p.serialA, true, enter);
}

// Everything is looked up again after each call: a callback may disable, destroy or add anything.
void PhysicsWorld::DeliverTo(int selfIndex, uint32_t selfSerial, int argIndex, uint32_t argSerial,
                             bool toBody, bool enter) {
    Collider* arg = nullptr;
    GameObject* go = nullptr; // null: look up again
    for (size_t k = 0;; ++k) {
        if (!go) {
            Collider* self = LiveCollider(selfIndex, selfSerial);
            arg = LiveCollider(argIndex, argSerial);
            if (!self || !arg) return;
            go = self->gameObject();
            if (toBody) {
                if (!self->body_ || self->body_->gameObject() == go) return;
                go = self->body_->gameObject();
            }
        }
        const auto& components = go->Components();
        if (k >= components.size()) return;
        Component* c = components[k].get();
        if (!c->ReceivesTriggers() || !c->IsActiveAndEnabled()) continue;
        go = nullptr;
        if (enter)
            c->OnTriggerEnter(*arg);
        else
            c->OnTriggerStay(*arg);
    }
}
