/*
 * Runs two clocks and one pending name: setters only edit that name, and Update turns it into a
 * state switch once the cross-fade has run out.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Time.h"

#include <algorithm>

void Animator::OnStart() {
    current_ = initialState;
    previous_ = initialState;
}

void Animator::SetTrigger(std::string_view name) {
    pending_.assign(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (pending_ == name) pending_.clear();
}

float Animator::Blend() const {
    return crossFade <= 0 ? 1.f : std::clamp(fade_ / crossFade, 0.f, 1.f);
}

void Animator::Update() {
    const float dt = Time::DeltaTime() * speed;
    stateTime_ += dt;
    // Scaled by speed too: at speed 2 a 0.15 second cross-fade is over in 0.075 seconds.
    fade_ += dt;
    if (pending_.empty() || IsInTransition()) return;
    if (pending_ != current_) {
        previous_ = std::move(current_);
        current_ = pending_;
        stateTime_ = 0;
        fade_ = 0;
        ++changes_;
    }
    pending_.clear();
}
