/*
 * Runs coroutines from a flat list of entries, each holding a frame, its owner and the state of
 * its wait. Start adds an entry and runs its first part at once; after that BeginFrame advances
 * the clocks, and ResumeFrame and ResumeAfterFixedStep resume whatever is due. Finished or stopped
 * entries are only marked dead, and Compact removes them once no routine is being resumed. Ids
 * rise with the index, which Find needs for its binary search.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <exception>

// Lets ChildAwaiter reach the runner, since an awaiter is given only the parent's handle. Resume
// sets and restores it.
RoutineRunner* RoutineRunner::current_ = nullptr;

// The exception ends here: the coroutine goes on to its final suspend, Resume cleans it up as
// finished, and an awaiting parent continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an exception: ", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    // The runner resumes the child as soon as the parent has suspended (see RoutineRunner::Resume).
    parent.promise().wait = RoutineWait::Child;
    if (RoutineRunner::current_) {
        parent.promise().child = RoutineRunner::current_->AddChild(child);
    } else {
        // With no runner active nobody could resume the child, so its frame is freed. Ids start at
        // 1, so child 0 counts as not running.
        child.destroy();
        parent.promise().child = 0;
    }
}

RoutineRunner::~RoutineRunner() {
    for (Entry& e : entries_)
        if (e.h) e.h.destroy();
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    entries_.push_back({++nextId_, h, owner, frame_, fixedSteps_, 0, false});
    // Copied before Resume, during which the routine may start others and change nextId_.
    uint64_t id = nextId_;
    Resume(id);
    return RoutineHandle{id};
}

// The awaiting parent is on top of the stack, and the child takes over its owner so that StopAllOf
// finds both.
uint64_t RoutineRunner::AddChild(Routine::Handle child) {
    Component* owner = nullptr;
    if (!stack_.empty())
        if (Entry* parent = Find(stack_.back())) owner = parent->owner;
    entries_.push_back({++nextId_, child, owner, frame_, fixedSteps_, 0, false});
    return nextId_;
}

bool RoutineRunner::IsOnStack(uint64_t id) const {
    return std::find(stack_.begin(), stack_.end(), id) != stack_.end();
}

// Runs a routine up to its next suspension and records when that happened. The loop repeats only
// when an awaited child finished within its first part, so the parent can go straight on. If the
// child stopped the parent meanwhile, the dead test at the top ends the loop.
void RoutineRunner::Resume(uint64_t id) {
    for (;;) {
        Entry* e = Find(id);
        if (!e || e->dead) return;
        Routine::Handle h = e->h;
        h.promise().wait = RoutineWait::None;
        RoutineRunner* prev = current_;
        current_ = this;
        stack_.push_back(id);
        h.resume();
        stack_.pop_back();
        current_ = prev;

        e = Find(id); // entries_ may have grown
        e->suspendFrame = frame_;
        e->suspendFixed = fixedSteps_;
        // A routine stopped while it was running was only marked dead; its frame can be destroyed
        // now that it has suspended.
        if (e->dead || h.done()) {
            h.destroy();
            e->h = {};
            e->dead = true;
            dirty_ = true;
            return;
        }
        Routine::promise_type& p = h.promise();
        // Stores the end as a clock reading: 0.5 seconds asked for at 10.0 ends at 10.5.
        if (p.wait == RoutineWait::ScaledSeconds) e->until = scaledClock_ + p.seconds;
        if (p.wait == RoutineWait::UnscaledSeconds) e->until = unscaledClock_ + p.seconds;
        if (p.wait != RoutineWait::Child) return;
        // The first part of an awaited child runs at once; if it finishes there, so does the wait.
        uint64_t child = p.child;
        Resume(child);
        if (IsRunning({child})) return;
    }
}

// The returned pointer is good only until entries_ next grows or is compacted; keep the id across
// calls that may start routines.
RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}
const RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) const {
    return const_cast<RoutineRunner*>(this)->Find(id);
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
    const Entry* e = Find(h.id);
    return e && !e->dead;
}

size_t RoutineRunner::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineRunner::Stop(RoutineHandle handle) {
    Entry* e = Find(handle.id);
    if (!e || e->dead) return;
    // Read before the frame is destroyed, because the promise lives inside it.
    uint64_t child = e->h && e->h.promise().wait == RoutineWait::Child ? e->h.promise().child : 0;
    e->dead = true;
    dirty_ = true;
    // A routine that stops itself is destroyed by Resume once it suspends.
    if (!IsOnStack(e->id)) {
        e->h.destroy();
        e->h = {};
    }
    if (child) Stop({child}); // an awaited child stops with its parent
}

// Stop marks entries without erasing them, so the indices stay valid during the loop.
void RoutineRunner::StopAllOf(const Component* owner) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].dead && entries_[i].owner == owner) Stop({entries_[i].id});
}

void RoutineRunner::BeginFrame(float scaledDt, float unscaledDt) {
    ++frame_;
    scaledClock_ += scaledDt;
    unscaledClock_ += unscaledDt;
}

void RoutineRunner::ResumeFrame() {
    const size_t n = entries_.size(); // routines started during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        // A routine that already suspended in this frame waits for the next one, even if its
        // condition holds.
        if (e.dead || e.suspendFrame >= frame_) continue;
        Routine::promise_type& p = e.h.promise();
        bool go = false;
        switch (p.wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame:
            go = true;
            break;
        case RoutineWait::ScaledSeconds:
            // The tolerance absorbs rounding in the summed frame times, which could otherwise cost
            // a wait one extra frame.
            go = scaledClock_ >= e.until - 1e-6;
            break;
        case RoutineWait::UnscaledSeconds:
            go = unscaledClock_ >= e.until - 1e-6;
            break;
        case RoutineWait::Until:
            go = p.predicate();
            break;
        case RoutineWait::While:
            go = !p.predicate();
            break;
        // Left to ResumeAfterFixedStep.
        case RoutineWait::FixedStep:
            break;
        case RoutineWait::Child:
            // A child sits behind its parent in the list, so if it finishes later in this pass the
            // parent continues in the next frame.
            go = !IsRunning({p.child});
            break;
        }
        // Read from the vector again, because a predicate may have started a routine and moved the
        // entries.
        if (go) Resume(entries_[i].id);
    }
    // Compacting under a running routine would remove entries that Resume and outer passes still
    // look up.
    if (dirty_ && stack_.empty()) Compact();
}

// The counter rises first, so a routine that suspended during this step's FixedUpdate resumes now,
// while one that suspends during this pass waits for the next step.
void RoutineRunner::ResumeAfterFixedStep() {
    ++fixedSteps_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.dead && e.h.promise().wait == RoutineWait::FixedStep && e.suspendFixed < fixedSteps_)
            Resume(e.id);
    }
    if (dirty_ && stack_.empty()) Compact();
}

void RoutineRunner::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    dirty_ = false;
}
