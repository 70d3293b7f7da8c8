/*
 * Advances pooled animation nodes and hands their eased progress to setter functions. Refs are
 * index and generation pairs, and calls on a ref whose node is gone have no effect. Update walks
 * the roots and calls Goto, which turns a position into a loop and a local time, then applies the
 * value or, through GotoSequence, runs Goto on the children. A tween added to a sequence stops
 * being a root; the sequence drives and releases it. The one Manager is shared without locking, so
 * calls belong on one thread.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Child {
    float start;
    uint32_t node; // 0xffffffff for a callback
    std::function<void()> callback;
};

struct Node {
    uint32_t gen = 0;
    bool alive = false, isRoot = false, started = false, completed = false, isSequence = false;
    bool unscaled = false;
    float duration = 0, delay = 0, elapsed = 0, overshoot = BackOvershoot;
    int loops = 1, lastLoop = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    const void* id = nullptr;
    std::function<void()> onStart, onComplete, onUpdate;
    std::function<void(float)> apply;
    // sequences
    std::vector<Child> children;
    float lastInsert = 0;
    // Playhead after the previous pass. -1 lies before time 0, so a callback placed at 0 still
    // fires on the first pass.
    float prevLocal = -1;
};

struct Manager {
    // Held by pointer, so a Node& stays valid when a callback creates tweens and this vector
    // grows.
    std::vector<std::unique_ptr<Node>> nodes;
    struct Root {
        uint32_t index, gen;
    };
    std::vector<uint32_t> freeList;
    std::vector<Root> roots, newRoots; // (index, gen): a reused slot never aliases an old entry
    bool updating = false;

    // Reuses a free slot or adds one. The generation is raised past the slot's old one and
    // survives the reset, so refs to the former occupant stop matching. During an update the entry
    // goes to newRoots, which keeps the list being walked from growing.
    uint32_t Alloc() {
        uint32_t i;
        if (!freeList.empty()) {
            i = freeList.back();
            freeList.pop_back();
        } else {
            i = static_cast<uint32_t>(nodes.size());
            nodes.push_back(std::make_unique<Node>());
        }
        Node& n = *nodes[i];
        uint32_t gen = n.gen + 1;
        n = Node{};
        n.gen = gen;
        n.alive = true;
        n.isRoot = true;
        (updating ? newRoots : roots).push_back({i, gen});
        return i;
    }
    Node* Get(uint32_t index, uint32_t gen) {
        if (index >= nodes.size()) return nullptr;
        Node* n = nodes[index].get();
        return n->alive && n->gen == gen ? n : nullptr;
    }
    // Frees the node and, recursively, the children it owns. The alive check keeps a slot from
    // entering freeList twice. Clearing the functions drops what they captured now instead of at
    // the next reuse.
    void Release(uint32_t i) {
        Node& n = *nodes[i];
        if (!n.alive) return;
        n.alive = false;
        for (Child& c : n.children)
            if (c.node != 0xffffffffu) Release(c.node);
        n.children.clear();
        n.onStart = nullptr;
        n.onComplete = nullptr;
        n.onUpdate = nullptr;
        n.apply = nullptr;
        freeList.push_back(i);
    }
};

Manager& M() {
    static Manager m;
    return m;
}

float TotalDuration(const Node& n) {
    return n.loops < 0 ? INFINITY : n.duration * static_cast<float>(n.loops);
}

void Goto(Node& n, float local, bool forwards);

// A restarted loop plays its steps again, completions included.
void ClearCompleted(Node& n) {
    for (Child& c : n.children)
        if (c.node != 0xffffffffu) {
            Node& child = *M().nodes[c.node];
            child.completed = false;
            ClearCompleted(child);
        }
}

// Rewinds started steps that lie ahead of the playhead, then runs the callbacks and steps it has
// reached, in the order they were added and not by start time.
void GotoSequence(Node& n, float local, bool forwards) {
    float eased = n.duration > 0 ? Evaluate(n.ease, local / n.duration, n.overshoot) * n.duration : local;
    // Steps ahead of the playhead go back to their start first, the latest first, so that the step
    // the playhead is in (or the last one behind it) writes last where steps share a value.
    for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) {
        if (c->node == 0xffffffffu || eased - c->start >= 0) continue;
        Node& child = *M().nodes[c->node];
        // A step that has not started has changed nothing yet, and Goto would run its onStart and
        // read its start value too early.
        if (child.started) Goto(child, 0, forwards);
        child.completed = false;
    }
    for (Child& c : n.children) {
        if (c.node == 0xffffffffu) {
            // Callbacks fire when playing forwards past their time.
            if (forwards && n.prevLocal < c.start && eased >= c.start && c.callback) c.callback();
            continue;
        }
        Node& child = *M().nodes[c.node];
        float childLocal = eased - c.start;
        if (childLocal < 0) continue;
        float total = TotalDuration(child);
        if (childLocal > total) {
            // A finished step is left alone, so it does not keep overwriting a value that
            // something else may now drive.
            if (child.completed) continue;
            childLocal = total;
        }
        Goto(child, childLocal, forwards);
        if (childLocal >= total && !child.completed) {
            child.completed = true;
            if (child.onComplete) child.onComplete();
        }
    }
    n.prevLocal = eased;
}

// Evaluates node `n` at `position` seconds into its loops (nested children handle their own loops).
void Goto(Node& n, float position, bool forwards) {
    if (!n.started) {
        n.started = true;
        if (n.onStart) n.onStart();
    }
    float local = position;
    if (n.duration > 0 && (n.loops != 1)) {
        int loop = static_cast<int>(std::floor(position / n.duration));
        // The exact end belongs to the last loop: with duration 2, 3 loops and position 6, floor
        // gives 3, this makes it 2, and local is 6 - 2 * 2 = 2, the end and not a new start.
        if (n.loops > 0 && loop >= n.loops) loop = n.loops - 1;
        local = position - static_cast<float>(loop) * n.duration;
        if (loop != n.lastLoop) {
            // Finish the previous loop before starting the next.
            bool prevBack = n.loopType == LoopType::Yoyo && (n.lastLoop % 2 == 1);
            float end = prevBack ? 0 : n.duration;
            if (n.isSequence)
                GotoSequence(n, end, !prevBack);
            else if (n.apply)
                n.apply(Evaluate(n.ease, end / n.duration, n.overshoot));
            if (n.loopType == LoopType::Restart) {
                // Puts the playhead before time 0 so callbacks can fire again. Yoyo keeps it,
                // since its next loop carries on from where this one ended.
                n.prevLocal = -1;
                ClearCompleted(n);
            }
            n.lastLoop = loop;
        }
        if (n.loopType == LoopType::Yoyo && loop % 2 == 1) {
            // Odd yoyo loops run mirrored: with duration 2, local 0.5 becomes 1.5. Clearing
            // forwards keeps callbacks silent on the way back.
            local = n.duration - local;
            forwards = false;
        }
    }
    local = std::clamp(local, 0.f, n.duration);
    if (n.isSequence)
        GotoSequence(n, local, forwards);
    else if (n.apply)
        n.apply(n.duration > 0 ? Evaluate(n.ease, local / n.duration, n.overshoot) : 1.f);
    if (n.onUpdate) n.onUpdate();
}

Node* NodeOf(const TweenRef& r) {
    return M().Get(r.Index(), r.Generation());
}

} // namespace

// ---- TweenRef ----

TweenRef& TweenRef::SetEase(Ease e, float overshoot) {
    if (Node* n = NodeOf(*this)) n->ease = e, n->overshoot = overshoot;
    return *this;
}
TweenRef& TweenRef::SetId(const void* id) {
    if (Node* n = NodeOf(*this)) n->id = id;
    return *this;
}
TweenRef& TweenRef::SetDelay(float s) {
    if (Node* n = NodeOf(*this)) n->delay = std::max(0.f, s);
    return *this;
}
TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
    if (Node* n = NodeOf(*this)) n->loops = loops == 0 ? 1 : loops, n->loopType = type;
    return *this;
}
TweenRef& TweenRef::SetUnscaled(bool u) {
    if (Node* n = NodeOf(*this)) n->unscaled = u;
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
    if (Node* n = NodeOf(*this)) n->onComplete = std::move(fn);
    return *this;
}
TweenRef& TweenRef::OnUpdate(std::function<void()> fn) {
    if (Node* n = NodeOf(*this)) n->onUpdate = std::move(fn);
    return *this;
}
bool TweenRef::IsActive() const {
    Node* n = NodeOf(*this);
    return n && !n->completed;
}
float TweenRef::Duration() const {
    Node* n = NodeOf(*this);
    return n ? n->duration : 0;
}
void TweenRef::Kill(bool complete) {
    Node* n = NodeOf(*this);
    // Children are refused: their sequence keeps a bare index without a generation, so a slot
    // freed here could be reused while the sequence still drives it.
    if (!n || !n->isRoot) return;
    if (complete && !n->completed) {
        Goto(*n, n->loops < 0 ? n->duration : TotalDuration(*n), true);
        // Set before the callback, so a Kill(true) from inside it does not complete the tween a
        // second time.
        n->completed = true;
        if (n->onComplete) n->onComplete();
    }
    // The callback may have killed the node already, and its slot may even hold another tween by
    // now.
    n = NodeOf(*this);
    if (n) M().Release(index_);
}

// ---- SequenceRef ----

namespace {
// Hands a root tween over to a sequence and fills in both nodes. It fails, leaving both as they
// were, for a dead ref, a tween that already has a sequence, or a sequence added directly to
// itself.
bool Adopt(SequenceRef& s, TweenRef t, Node*& seq, Node*& child) {
    seq = NodeOf(s);
    child = NodeOf(t);
    if (!seq || !child || !child->isRoot || seq == child) return false;
    child->isRoot = false;
    auto& roots = M().roots;
    auto& fresh = M().newRoots;
    auto same = [&](const Manager::Root& r) { return r.index == t.Index(); };
    if (!M().updating) std::erase_if(roots, same); // during an update the loop skips it, then drops it
    std::erase_if(fresh, same);
    return true;
}
// An endless child counts as one loop, since an infinite length would push later steps to a time
// never reached.
float ChildSpan(const Node& c) {
    return c.delay + (c.loops < 0 ? c.duration : TotalDuration(c));
}
} // namespace

// Delay, duration and loops are read here, so set them before adding the tween. With a sequence 1
// s long, a tween of 0.5 s with delay 0.2 starts at 1.2 and makes the sequence 1.7 s long; a
// following Join counts from 1.
SequenceRef& SequenceRef::Append(TweenRef t) {
    Node *seq, *child;
    if (!Adopt(*this, t, seq, child)) return *this;
    float start = seq->duration + child->delay;
    seq->children.push_back({start, t.Index(), nullptr});
    seq->lastInsert = seq->duration;
    seq->duration = std::max(seq->duration, seq->duration + ChildSpan(*child));
    return *this;
}
SequenceRef& SequenceRef::Join(TweenRef t) {
    Node *seq, *child;
    if (!Adopt(*this, t, seq, child)) return *this;
    seq->children.push_back({seq->lastInsert + child->delay, t.Index(), nullptr});
    seq->duration = std::max(seq->duration, seq->lastInsert + ChildSpan(*child));
    return *this;
}
SequenceRef& SequenceRef::Insert(float time, TweenRef t) {
    Node *seq, *child;
    if (!Adopt(*this, t, seq, child)) return *this;
    seq->children.push_back({time + child->delay, t.Index(), nullptr});
    seq->lastInsert = time;
    seq->duration = std::max(seq->duration, time + ChildSpan(*child));
    return *this;
}
SequenceRef& SequenceRef::AppendInterval(float s) {
    if (Node* seq = NodeOf(*this)) {
        seq->lastInsert = seq->duration;
        seq->duration += std::max(0.f, s);
    }
    return *this;
}
SequenceRef& SequenceRef::AppendCallback(std::function<void()> fn) {
    if (Node* seq = NodeOf(*this)) seq->children.push_back({seq->duration, 0xffffffffu, std::move(fn)});
    return *this;
}
SequenceRef& SequenceRef::InsertCallback(float time, std::function<void()> fn) {
    if (Node* seq = NodeOf(*this)) {
        seq->children.push_back({time, 0xffffffffu, std::move(fn)});
        seq->duration = std::max(seq->duration, time);
    }
    return *this;
}

// ---- Tweens ----

namespace Tweens {

TweenRef Custom(float duration, std::function<void()> start, std::function<void(float)> apply) {
    uint32_t i = M().Alloc();
    Node& n = *M().nodes[i];
    n.duration = std::max(0.f, duration);
    n.onStart = std::move(start);
    n.apply = std::move(apply);
    return TweenRef(i, n.gen);
}

// The sine covers vibrato half swings, alternating between forward and back, and 1 - e shrinks
// them to nothing at the end. With vibrato 10 and e = 0.05 the sine is 1 and the offset is 0.95 of
// punch.
TweenRef Punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               glm::vec3 punch, float duration, int vibrato, float elasticity) {
    auto from = std::make_shared<glm::vec3>();
    const float cycles = static_cast<float>(std::max(1, vibrato));
    TweenRef t = Custom(
        duration, [from, getter] { *from = getter(); },
        [=, setter = std::move(setter)](float e) {
            float s = std::sin(e * cycles * std::numbers::pi_v<float>);
            if (s < 0) s *= elasticity;
            setter(*from + punch * (s * (1 - e)));
        });
    t.SetEase(Ease::Linear);
    return t;
}

// Splits the time into steps, each sliding from the last offset to a new target. vibrato 10 over
// 0.5 s gives 5 steps, and with fadeOut the first target has 1 - 1 / 5 = 0.8 of the strength. The
// last target is zero.
TweenRef Shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    struct State {
        glm::vec3 from{0}, target{0}, last{0};
        glm::vec3 dir{1, 0, 0};
        int step = -1;
    };
    auto st = std::make_shared<State>();
    const int steps = std::max(1, static_cast<int>(std::round(static_cast<float>(vibrato) * duration)));
    TweenRef t = Custom(
        duration, [st, getter] { st->from = getter(); },
        [=, setter = std::move(setter)](float e) {
            float f = e * static_cast<float>(steps);
            int step = std::min(steps - 1, static_cast<int>(f));
            if (step != st->step) {
                st->step = step;
                st->last = st->target;
                // Turn the previous direction by up to `randomness` degrees.
                glm::vec3 turn = Random::InsideUnitSphere() * (randomness / 180.f) * 2.f;
                // Reversing first makes the offset swing across the start value. With randomness 0
                // the steps simply alternate along x.
                st->dir = -st->dir + turn;
                if (glm::dot(st->dir, st->dir) < 1e-6f) st->dir = Random::OnUnitSphere();
                st->dir = glm::normalize(st->dir);
                float fade = fadeOut ? 1.f - static_cast<float>(step + 1) / static_cast<float>(steps) : 1.f;
                st->target = step == steps - 1 ? glm::vec3(0) : st->dir * strength * fade;
            }
            float k = std::clamp(f - static_cast<float>(step), 0.f, 1.f);
            glm::vec3 offset = e >= 1.f ? glm::vec3(0) : st->last + (st->target - st->last) * k;
            setter(st->from + offset);
        });
    t.SetEase(Ease::Linear);
    return t;
}

// The wait is the tween's duration, not its delay, so in a sequence it takes up that time like
// another step and fn fires as its completion.
TweenRef DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    TweenRef t = Custom(delay, nullptr, nullptr);
    t.SetEase(Ease::Linear).SetUnscaled(unscaled).OnComplete(std::move(fn));
    return t;
}

SequenceRef Sequence() {
    uint32_t i = M().Alloc();
    Node& n = *M().nodes[i];
    n.isSequence = true;
    n.ease = Ease::Linear;
    return SequenceRef(i, n.gen);
}

int Kill(const void* id, bool complete) {
    // Null is the id of untagged tweens, so it must not match them all.
    if (!id) return 0;
    int count = 0;
    Manager& m = M();
    for (auto* list : {&m.roots, &m.newRoots}) {
        // Collected first, because a completion callback can create tweens and change the list
        // being read.
        std::vector<Manager::Root> hit;
        for (auto r : *list)
            if (Node* n = m.Get(r.index, r.gen); n && n->isRoot && n->id == id && !n->completed)
                hit.push_back(r);
        for (auto r : hit) {
            TweenRef(r.index, r.gen).Kill(complete);
            ++count;
        }
    }
    return count;
}

bool IsTweening(const void* id) {
    Manager& m = M();
    for (auto* list : {&m.roots, &m.newRoots})
        for (auto r : *list)
            if (Node* n = m.Get(r.index, r.gen); n && n->isRoot && n->id == id && !n->completed) return true;
    return false;
}

void KillAll() {
    Manager& m = M();
    for (auto* list : {&m.roots, &m.newRoots}) {
        for (auto r : *list)
            if (m.Get(r.index, r.gen)) m.Release(r.index);
        list->clear();
    }
}

size_t ActiveCount() {
    size_t c = 0;
    for (auto* list : {&M().roots, &M().newRoots})
        for (auto r : *list)
            c += M().Get(r.index, r.gen) && M().nodes[r.index]->isRoot ? 1 : 0;
    return c;
}

// Advances the roots in list order, then drops dead and adopted entries and takes in the tweens
// created meanwhile, which first advance on the next call. Callbacks can kill the node being run,
// so it is looked up again after each step that may call one.
void Update(float scaledDt, float unscaledDt) {
    Manager& m = M();
    m.updating = true;
    const size_t count = m.roots.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = m.roots[k].index, gen = m.roots[k].gen;
        Node* n = m.Get(i, gen);
        if (!n || !n->isRoot) continue;
        n->elapsed += n->unscaled ? unscaledDt : scaledDt;
        if (n->elapsed < n->delay) continue;
        float position = n->elapsed - n->delay;
        float total = TotalDuration(*n);
        bool done = n->loops >= 0 && position >= total;
        if (n->loops < 0 && n->duration <= 0) done = true; // an endless empty loop would never advance
        Goto(*n, done ? total : position, true);
        n = m.Get(i, gen); // a callback may have killed it
        if (n && done && !n->completed) {
            n->completed = true;
            if (n->onComplete) n->onComplete();
            if ((n = m.Get(i, gen))) m.Release(i);
        }
    }
    std::erase_if(m.roots, [&](Manager::Root r) {
        Node* n = m.Get(r.index, r.gen);
        return !n || !n->isRoot;
    });
    m.roots.insert(m.roots.end(), m.newRoots.begin(), m.newRoots.end());
    m.newRoots.clear();
    m.updating = false;
}

} // namespace Tweens
