// Routines: frame-spanning behaviour written as C++20 coroutines.
//
//   Routine Blink() {                          // a member of a Component
//       for (;;) {
//           co_await WaitSeconds{0.5f};         // scaled time
//           co_await WaitUntil{[this] { return ready; }};
//           co_await NextFrame{};
//       }
//   }
//   RoutineHandle h = StartRoutine(Blink());    // the first part runs at once
//   StopRoutine(h);
//
// Also WaitUnscaledSeconds, WaitWhile, NextFixedStep, and `co_await OtherRoutine()` (runs it as a
// child of the same component and continues once it has finished).
// Waits count from the frame a routine suspends in, whichever callback it suspended from: NextFrame
// resumes in the next frame, a wait of S seconds on the first frame at which S seconds of its clock
// have passed since then. Routines resume in start order.
// Deactivating or destroying the owner's object stops its routines. Cost: one resume per waiting
// routine whose condition holds; waits are checked in one pass over a flat list.
#pragma once

#include "platform/core/Coroutine.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class Component;

struct RoutineHandle {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWait : uint8_t {
    None,
    NextFrame,
    ScaledSeconds,
    UnscaledSeconds,
    Until,
    While,
    FixedStep,
    Child
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        float seconds = 0; // the length of a seconds wait
        std::function<bool()> predicate;
        uint64_t child = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

    // `co_await child;` inside another routine.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle h_;
};

namespace detail {
template <RoutineWait W> struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = W; }
    void await_resume() const noexcept {}
};
} // namespace detail

struct NextFrame : detail::SimpleWait<RoutineWait::NextFrame> {};
struct NextFixedStep : detail::SimpleWait<RoutineWait::FixedStep> {};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::ScaledSeconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
struct WaitUnscaledSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::UnscaledSeconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = RoutineWait::Until;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = RoutineWait::While;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Owns every running routine of a scene. Used through Component::StartRoutine.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    ~RoutineRunner();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineHandle h) const;
    size_t Count() const;

    // Frame loop: BeginFrame first thing in a frame, ResumeFrame once after Update, and
    // ResumeAfterFixedStep after every physics step.
    void BeginFrame(float scaledDt, float unscaledDt);
    void ResumeFrame();
    void ResumeAfterFixedStep();

private:
    friend struct Routine::ChildAwaiter;
    struct Entry {
        uint64_t id;
        Routine::Handle h;
        Component* owner;
        int64_t suspendFrame;  // frame counter when it last suspended
        uint64_t suspendFixed; // fixed-step counter when it last suspended
        double until;          // a seconds wait: its clock's reading when it is over
        bool dead;
    };
    void Resume(uint64_t id);
    void Compact();
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    uint64_t AddChild(Routine::Handle child);
    bool IsOnStack(uint64_t id) const;

    std::vector<Entry> entries_;  // in start order; ids grow with the index
    std::vector<uint64_t> stack_; // routines being resumed right now, innermost last
    uint64_t nextId_ = 0;
    int64_t frame_ = 0;
    uint64_t fixedSteps_ = 0;
    double scaledClock_ = 0, unscaledClock_ = 0; // seconds, advanced by BeginFrame
    bool dirty_ = false;
    static RoutineRunner* current_;
};
