/*
 * Drives a frame in two calls: Tick starts new components, then runs fixed steps, updates,
 * routines, tweens and late updates, and EndFrame frees what was queued for destruction. A new
 * component passes through ActivateComponent, at once or when the outermost BuildScope closes, and
 * lands in pending_ and startQueue_; RunStartPass starts it and MergePending sorts it into the
 * phase lists. Those lists hold raw pointers into what objects_ owns, so DropDestroyedFromLists
 * has to run before anything is freed. Disabled components keep their list places, and flags read
 * just before the call decide whether they run.
 */
#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

#include <algorithm>

namespace {
Scene* gCurrent = nullptr;
}

Scene* Scene::Current() {
    return gCurrent;
}

Scene::Scene() : previous_(gCurrent) {
    // Scenes stack through previous_: the newest is current until its destructor hands the place
    // back, so nested scenes are to be destroyed in reverse order of construction.
    gCurrent = this;
}

Scene::~Scene() {
    std::vector<GameObject*> all;
    for (GameObject* r : Roots())
        CollectDestroy(r, all);
    // The systems are cleared after this so that OnObjectDestroyed still reaches them, and
    // gCurrent is restored last so that callbacks can still find this scene.
    DestroyNow(all);
    systems_.clear();
    gCurrent = previous_;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* go = objects_.back().get();
    if (parent) {
        // Linked by hand instead of through SetParent: no world pose is kept, so the new local
        // pose simply counts from the parent.
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        go->transform_.MarkDirty();
    }
    go->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy_;
    return go;
}

GameObject* Scene::Instantiate(const Template& t, Transform* parent) {
    BuildScope scope(*this);
    GameObject* go = CreateObject(t.name, parent);
    if (t.build) t.build(*go);
    return go;
}

GameObject* Scene::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    BuildScope scope(*this);
    GameObject* go = CreateObject(t.name, parent);
    // The root is placed before build runs, so the builder can already read the final world pose.
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    if (t.build) t.build(*go);
    return go;
}

Scene::BuildScope::BuildScope(Scene& s) : s_(s) {
    s_.buildDepth_++;
}

Scene::BuildScope::~BuildScope() {
    // Nested scopes only count down: with two open, closing the inner one leaves depth 1 and
    // activates nothing.
    if (--s_.buildDepth_ > 0) return;
    // Components added while flushing are activated at once (depth is 0 again).
    std::vector<Component*> queue;
    queue.swap(s_.buildQueue_);
    // Every flag is cleared before the first activation, because ActivateComponent ignores a
    // component still marked inBuild_. An OnCreate may thus enable a later sibling; when the loop
    // reaches that one, enabledCalled_ prevents a second OnEnable.
    for (Component* c : queue)
        c->inBuild_ = false;
    for (Component* c : queue)
        if (!c->destroyQueued_ && c->gameObject_->ActiveInHierarchy()) s_.ActivateComponent(c);
}

void Scene::ComponentAdded(Component* c) {
    if (buildDepth_ > 0) {
        c->inBuild_ = true;
        buildQueue_.push_back(c);
        return;
    }
    if (c->gameObject_->ActiveInHierarchy()) ActivateComponent(c);
}

void Scene::ActivateComponent(Component* c) {
    if (c->inBuild_ || c->destroyQueued_) return;
    // The flag is set before the call so that re-entry from OnCreate cannot create twice. A
    // disabled component on an active object still gets OnCreate, since enabled_ is tested
    // afterwards.
    if (!c->created_) {
        c->created_ = true;
        c->OnCreate();
    }
    // Tested after OnCreate because that callback may have disabled the component, deactivated its
    // object or already enabled it through a nested call.
    if (!c->enabled_ || c->enabledCalled_ || !c->gameObject_->ActiveInHierarchy() || c->destroyQueued_)
        return;
    c->enabledCalled_ = true;
    c->OnEnable();
    // Disabling does not clear listed_, so a component enabled again reuses its place instead of
    // being merged twice and updated twice per frame.
    if (!c->listed_) {
        c->listed_ = true;
        pending_.push_back(c);
    }
    // Disabling and enabling before the start leaves two entries for one component. OnStart still
    // runs once, as the first entry reached sets started_, and both entries are then removed
    // together.
    if (!c->started_) {
        if (c->startQueued_) startWoken_ = true; // an older entry of it may wait among the parked ones
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void Scene::DeactivateComponent(Component* c) {
    if (c->inBuild_) return;
    routines_.StopAllOf(c);
    // OnDisable answers an earlier OnEnable: a component that was never enabled gets no call, and
    // clearing the flag first stops a nested deactivation from repeating it.
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void Scene::MergePending() {
    auto insert = [](std::vector<Component*>& list, Component* c) {
        auto less = [](const Component* a, const Component* b) {
            return a->executionOrder != b->executionOrder ? a->executionOrder < b->executionOrder
                                                          : a->sequence_ < b->sequence_;
        };
        // New components usually sort last and are appended; otherwise a binary search finds the
        // place. With execution orders 0, 0, 10 in the list, a newer component of order 0 goes in
        // front of the 10.
        if (list.empty() || !less(c, list.back()))
            list.push_back(c);
        else
            list.insert(std::upper_bound(list.begin(), list.end(), c, less), c);
    };
    for (Component* c : pending_) {
        if (c->destroyQueued_) continue;
        if (c->phases_ & PhaseUpdate) insert(update_, c);
        if (c->phases_ & PhaseLate) insert(late_, c);
        if (c->phases_ & PhaseFixed) insert(fixed_, c);
    }
    pending_.clear();
}

void Scene::RunStartPass() {
    // Start may enable further components; they start in this same pass. The parked entries come first
    // and none can start unless its component was enabled again: then the whole queue is read.
    for (size_t i = startWoken_ ? 0 : startParked_; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // A component disabled by an earlier OnStart in this pass is skipped here and stays in the
        // queue.
        if (c->started_ || c->destroyQueued_ || !c->IsActiveAndEnabled() || !c->enabledCalled_) continue;
        c->started_ = true;
        c->OnStart();
    }
    // Components that were disabled before their start keep waiting, parked.
    const auto gone = [](Component* c) {
        const bool out = c->started_ || c->destroyQueued_;
        if (out) c->startQueued_ = false; // every entry of it goes
        return out;
    };
    const size_t keep = startWoken_ ? 0 : startParked_;
    startQueue_.erase(std::remove_if(startQueue_.begin() + std::ptrdiff_t(keep), startQueue_.end(), gone),
                      startQueue_.end());
    // What is left could not start, so it becomes the parked part. With 2 parked and 3 new entries
    // of which one starts, 4 remain, and the next pass begins at index 4 unless startWoken_ is
    // set.
    startParked_ = startQueue_.size();
    startWoken_ = false;
    MergePending();
}

void Scene::RunPhase(std::vector<Component*>& list, void (Component::*fn)()) {
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // The flags are read right before the call, since a component earlier in the list may have
        // just disabled or destroyed this one. Requiring started_ keeps updates from running ahead
        // of OnStart.
        if (c->enabledCalled_ && c->started_ && !c->destroyQueued_) (c->*fn)();
    }
}

void Scene::Tick(float unscaledDt) {
    Time::BeginFrame(unscaledDt);
    routines_.BeginFrame(Time::DeltaTime(), Time::UnscaledDeltaTime());
    RunStartPass();

    // Every fixed step the frame's time holds runs: a long frame catches up in full (the real-time
    // clock caps a frame at Time::kMaximumDeltaTime before it gets here).
    const float fixedDt = Time::FixedDeltaTime();
    fixedAccumulator_ += Time::DeltaTime();
    // With a step of 0.02 and a frame of 0.05, two steps run and 0.01 carries over; the next 0.05
    // makes 0.06 and runs three. The tolerance keeps rounding from pushing a due step into the
    // next frame. The step must be above 0, since subtracting it is what ends the loop.
    while (fixedAccumulator_ >= fixedDt - 1e-6f) {
        Time::BeginFixedStep();
        RunPhase(fixed_, &Component::FixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i) // a step may add a system
            systems_[i]->FixedStep(fixedDt);
        Time::EndFixedStep();
        routines_.ResumeAfterFixedStep();
        fixedAccumulator_ -= fixedDt;
    }

    RunPhase(update_, &Component::Update);
    routines_.ResumeFrame();
    Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    // Runs after routines and tweens so that late updates read the poses those have just written.
    RunPhase(late_, &Component::LateUpdate);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->AfterLateUpdate();
}

void Scene::NotifyFocusLost() {
    ForEachLiveComponent([](Component& c) { c.OnFocusLost(); });
}

void Scene::NotifyFocusGained() {
    ForEachLiveComponent([](Component& c) { c.OnFocusGained(); });
}

void Scene::ForEachLiveComponent(const std::function<void(Component&)>& call) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (!go->ActiveInHierarchy() || go->destroyQueued_) continue;
        // Indexed loops, because a callback may add objects or components and so reallocate the
        // vectors. Components that are enabled but not yet started are called too.
        for (size_t k = 0; k < go->components_.size(); ++k) {
            Component* c = go->components_[k].get();
            if (c->enabledCalled_ && !c->destroyQueued_) call(*c);
        }
    }
}

void Scene::Destroy(GameObject* go) {
    if (!go || go->destroyQueued_) return;
    // destroyQueued_ is not set yet, so the object keeps updating and can be found until EndFrame.
    // A second request queues it again, and CollectDestroy drops the repeat.
    destroyQueue_.push_back(go);
}

void Scene::Destroy(Component* c) {
    // A component whose object is already going goes with it (queuing it too would outlive it).
    if (!c || c->destroyQueued_ || c->gameObject_->destroyQueued_) return;
    componentDestroyQueue_.push_back(c);
}

void Scene::DestroyImmediate(GameObject* go) {
    if (!go || go->destroyQueued_) return;
    std::vector<GameObject*> set;
    CollectDestroy(go, set);
    DestroyNow(set);
}

void Scene::CollectDestroy(GameObject* go, std::vector<GameObject*>& out) {
    if (go->destroyQueued_) return;
    // Marking on the way down collects an object once even if it and its parent were both queued.
    // DestroyNow must follow, as it frees whatever carries this mark.
    go->destroyQueued_ = true;
    out.push_back(go);
    for (Transform* c : go->transform_.children_)
        CollectDestroy(c->gameObject(), out);
}

void Scene::DestroyNow(std::vector<GameObject*>& gos) {
    if (gos.empty()) return;
    // Callbacks first, while every object is still whole.
    for (GameObject* go : gos)
        for (auto& c : go->components_) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            routines_.StopAllOf(c.get());
        }
    // A separate pass, so the whole set has been disabled before the first OnDestroy. Components
    // that never had OnCreate get no OnDestroy.
    for (GameObject* go : gos)
        for (auto& c : go->components_) {
            c->destroyQueued_ = true;
            startQueueHasDead_ |= c->startQueued_;
            if (c->created_) c->OnDestroy();
        }
    for (GameObject* go : gos)
        for (auto& s : systems_)
            s->OnObjectDestroyed(*go);

    DropDestroyedFromLists();

    for (GameObject* go : gos) {
        Transform& t = go->transform_;
        // Only the tops of the destroyed subtrees leave a surviving parent's child list, which
        // also takes their watchers off the counts above.
        if (t.parent_ && !t.parent_->gameObject()->destroyQueued_) t.DetachFromParent();
    }
    // Links inside the set are cut before freeing: ~Transform walks up parent_ to correct watcher
    // counts, and the parent may be freed first.
    for (GameObject* go : gos) {
        go->transform_.parent_ = nullptr;
        go->transform_.children_.clear();
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->destroyQueued_; });
}

void Scene::DropDestroyedFromLists() {
    auto dead = [](Component* c) { return c->destroyQueued_; };
    for (auto* list : {&update_, &late_, &fixed_, &pending_, &buildQueue_})
        std::erase_if(*list, dead);
    if (!startQueueHasDead_) return;
    startQueueHasDead_ = false;
    // Compacts in place, keeping the order, and recounts the parked part. With 5 entries, 2
    // parked, and entries 1 and 3 dead, 3 remain and 1 is parked.
    size_t kept = 0, parked = 0;
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (c->destroyQueued_) {
            c->startQueued_ = false;
            continue;
        }
        if (i < startParked_) ++parked;
        startQueue_[kept++] = c;
    }
    startQueue_.resize(kept);
    startParked_ = parked;
}

void Scene::EndFrame() {
    // Destroy callbacks may destroy more: repeat until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        // Swapped out so that requests made by callbacks go into a fresh queue for the next round.
        // Components go before objects, because freeing an object frees its components and would
        // leave these pointers dangling.
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->destroyQueued_) continue;
            DeactivateComponent(c);
            c->destroyQueued_ = true;
            startQueueHasDead_ |= c->startQueued_;
            if (c->created_) c->OnDestroy();
        }
        if (!comps.empty()) {
            DropDestroyedFromLists();
            for (Component* c : comps) {
                auto& v = c->gameObject_->components_;
                std::erase_if(v, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
        std::vector<GameObject*> roots;
        roots.swap(destroyQueue_);
        std::vector<GameObject*> set;
        for (GameObject* go : roots)
            CollectDestroy(go, set);
        DestroyNow(set);
    }
}

GameObject* Scene::Find(std::string_view name) const {
    // Returns the oldest match, since objects_ stays in creation order.
    for (auto& go : objects_)
        if (!go->destroyQueued_ && go->ActiveInHierarchy() && go->Name() == name) return go.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& go : objects_)
        if (!go->destroyQueued_ && go->ActiveInHierarchy() && go->Tag() == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> r;
    for (auto& go : objects_)
        if (!go->transform_.parent_ && !go->destroyQueued_) r.push_back(go.get());
    return r;
}
