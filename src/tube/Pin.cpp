/*
 * Runs a peg through three states held in IsPulling and IsPulledOut: shaking when idle, following
 * the pointer while held, and sliding away for good. The shake and the slide both write the
 * position, so the shake is killed before a pull begins. They use different tween ids, the pin for
 * the shake and its transform for the slide, so stopping the shake leaves a slide running.
 */
#include "tube/Pin.h"

#include "input/InputController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

#include <algorithm>

#include <glm/geometric.hpp>

void Pin::OnEnable() {
    PlayShake();
    // Fixed in world space here, so the target stays put while the pin itself moves.
    pulloutWorldPoint = transform().TransformPoint(pulloutLocalPoint);
}

void Pin::OnDisable() {
    StopShake();
}

void Pin::PlayShake() {
    Tweens::Kill(this);
    const Ref<GameObject> self = gameObject(); // the tween may outlive a destroyed pin
    Tweens::Shake([self] { return self ? self->transform().Position() : glm::vec3(0.f); },
                  [self](const glm::vec3& p) {
                      if (self) self->transform().SetPosition(p);
                  },
                  1.f, {0.02f, 0.f, 0.f}, 5, 90, true)
        .SetLoops(-1, LoopType::Restart)
        .SetId(this);
}

void Pin::StopShake() {
    Tweens::Kill(this);
}

void Pin::StartMovement() {
    if (IsPulledOut) return;
    IsPulling = true;
    StopShake();
}

void Pin::StopMovement() {
    IsPulling = false;
    if (!IsPulledOut) PlayShake();
}

void Pin::UpdateMovement() {
    if (!IsPulling || IsPulledOut || !InputController::Instance) return;
    const glm::vec2 d = InputController::Instance->PointerDeltaPosition();
    const float m = glm::length(d);
    const glm::vec2 u = m > 1e-5f ? d / m : glm::vec2(0.f);
    const glm::vec3 f = transform().Forward();
    // Passes only a drag within about 26 degrees of straight back (acos 0.9). A still pointer
    // gives a zero vector, whose dot of 0 fails too.
    if (!(glm::dot(u, glm::vec2(f.x, f.y)) < -0.9f)) return;
    Transform& t = transform();
    const glm::vec3 from = t.Position();
    t.SetPosition(from - f * m * Time::DeltaTime());
    // Within the threshold anywhere along this frame's move, not only where it ended: a fast drag
    // would otherwise carry the pin past its pull-out point and on for good.
    const glm::vec3 move = t.Position() - from;
    const float moved2 = glm::dot(move, move);
    // Fraction of the move closest to the pull-out point: moving from 0 to 1 past a point at 0.6
    // gives 0.6, leaving distance 0.
    const float along =
        moved2 > 0 ? std::clamp(glm::dot(pulloutWorldPoint - from, move) / moved2, 0.f, 1.f) : 1.f;
    const glm::vec3 left = from + move * along - pulloutWorldPoint;
    if (!(glm::dot(left, left) < pulloutThreshold)) return;
    IsPulling = false;
    IsPulledOut = true;
    Tweens::Kill(&t);
    const Ref<GameObject> self = gameObject();
    Tweens::To<glm::vec3>([self] { return self ? self->transform().Position() : glm::vec3(0.f); },
                          [self](const glm::vec3& p) {
                              if (self) self->transform().SetPosition(p);
                          },
                          t.Position() - 2.f * f + glm::vec3(0, -1, 0), 1.f)
        .SetId(&t)
        .OnComplete([self] {
            if (self) self->SetActive(false);
        });
}
