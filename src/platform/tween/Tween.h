// Tweens: target-less animated values driven by setter lambdas, updated once per frame.
//
//   Tweens::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 1.f, 0.3f)
//       .SetEase(Ease::OutBack).SetId(this).SetUnscaled(true).OnComplete([] { ... });
//   SequenceRef s = Tweens::Sequence().SetId(this);
//   s.Append(a).Join(b).AppendInterval(0.5f).AppendCallback([] { ... }).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Kill(this);                       // cancels without completing
//   Tweens::DelayedCall(0.45f, [] { ... }, /*unscaled=*/true);
//
// The start value is read by the getter when a tween starts (after its delay, or when its sequence
// reaches it). Default ease OutQuad (sequences: Linear). Tweens created during an update start
// with the next one. A tween in a sequence is controlled through the sequence. Cost: one indirect
// call per running tween per frame; nodes are pooled and reused.
#pragma once

#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

enum class LoopType { Restart, Yoyo };

class TweenRef {
public:
    TweenRef() = default;
    TweenRef(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}

    TweenRef& SetEase(Ease e, float overshoot = BackOvershoot);
    TweenRef& SetId(const void* id);
    TweenRef& SetDelay(float seconds);
    TweenRef& SetLoops(int loops, LoopType type = LoopType::Restart); // -1 loops forever
    TweenRef& SetUnscaled(bool unscaled = true);                      // ignore the time scale
    TweenRef& OnComplete(std::function<void()> fn);
    TweenRef& OnUpdate(std::function<void()> fn);

    bool IsActive() const; // alive and not yet completed or killed
    void Kill(bool complete = false);
    float Duration() const; // one loop, without delay
    explicit operator bool() const { return IsActive(); }

    uint32_t Index() const { return index_; }
    uint32_t Generation() const { return gen_; }

protected:
    uint32_t index_ = 0xffffffffu, gen_ = 0;
};

class SequenceRef : public TweenRef {
public:
    using TweenRef::TweenRef;
    SequenceRef& Append(TweenRef t);
    SequenceRef& Join(TweenRef t); // in parallel with the last appended or inserted
    SequenceRef& Insert(float time, TweenRef t);
    SequenceRef& AppendInterval(float seconds);
    SequenceRef& AppendCallback(std::function<void()> fn);
    SequenceRef& InsertCallback(float time, std::function<void()> fn);

    SequenceRef& SetEase(Ease e, float overshoot = BackOvershoot) {
        return TweenRef::SetEase(e, overshoot), *this;
    }
    SequenceRef& SetId(const void* id) { return TweenRef::SetId(id), *this; }
    SequenceRef& SetDelay(float s) { return TweenRef::SetDelay(s), *this; }
    SequenceRef& SetLoops(int n, LoopType t = LoopType::Restart) { return TweenRef::SetLoops(n, t), *this; }
    SequenceRef& SetUnscaled(bool u = true) { return TweenRef::SetUnscaled(u), *this; }
    SequenceRef& OnComplete(std::function<void()> fn) { return TweenRef::OnComplete(std::move(fn)), *this; }
};

namespace Tweens {

// Generic core: `apply(easedT)` after `start()` ran once. The typed helpers below build on it.
TweenRef Custom(float duration, std::function<void()> start, std::function<void(float)> apply);

template <class T> T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
inline glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}

template <class T>
TweenRef To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration) {
    auto from = std::make_shared<T>();
    return Custom(
        duration, [from, getter] { *from = getter(); },
        [from, setter = std::move(setter), end](float e) { setter(Lerp(*from, end, e)); });
}

template <class T> TweenRef FromTo(T from, T to, std::function<void(const T&)> setter, float duration) {
    return Custom(duration, nullptr, [=, setter = std::move(setter)](float e) { setter(Lerp(from, to, e)); });
}

// A damped swing around the start value: `vibrato` oscillations, back swing scaled by `elasticity`.
TweenRef Punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Random jitter around the start value, `vibrato` moves per second, within `randomness` degrees of
// the previous direction, fading out to the start value when `fadeOut`.
TweenRef Shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
               bool fadeOut = true);

TweenRef DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);
SequenceRef Sequence();

int Kill(const void* id, bool complete = false); // root tweens with this id; returns how many
bool IsTweening(const void* id);
void KillAll();
size_t ActiveCount();

void Update(float scaledDt, float unscaledDt);

} // namespace Tweens
