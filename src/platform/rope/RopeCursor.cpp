/*
 * Changes a rope's length at one element: growing splits particles off its far end, shrinking
 * absorbs the elements after it. SetLength turns a target into a difference for ChangeLength,
 * which edits the elements and then refreshes rest length, rest positions and constraints.
 * Elements come and go only behind the cursor element, so element_ stays valid.
 */
#include "platform/rope/RopeCursor.h"

#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Log.h"
#include "platform/rope/RopeActor.h"
#include "platform/rope/RopeSimulation.h"

RopeCursor::RopeCursor(RopeActor& rope, int element, float spacing) : rope_(&rope), element_(element) {
    const size_t count = rope.Elements().size();
    // Falls back to the mean element length: 3 over 60 elements gives 0.05.
    if (spacing <= 0.0f && count > 0 && rope.RestLength() > 0.0f) spacing = rope.RestLength() / float(count);
    SetSpacing(spacing);
}

void RopeCursor::SetSpacing(float spacing) {
    // The negation also rejects NaN, and a rejected value leaves the old spacing in force.
    if (!(spacing > 0.0f) || !std::isfinite(spacing)) {
        Log::Warning("RopeCursor: spacing ", spacing, " is not positive, using ", spacing_);
        return;
    }
    spacing_ = spacing;
}

void RopeCursor::SetLength(float length) {
    if (!(length >= 0.0f) || !std::isfinite(length)) {
        Log::Warning("RopeCursor::SetLength: ", length, " is not a length, using 0");
        length = 0.0f;
    }
    ChangeLength(length - rope_->RestLength());
}

void RopeCursor::ChangeLength(float delta) {
    const int count = int(rope_->Elements().size());
    if (element_ < 0 || element_ >= count) {
        if (!warned_)
            Log::Warning("RopeCursor: element ", element_, " is not in a rope of ", count, " elements");
        warned_ = true;
        return;
    }
    if (delta > 0.0f) Grow(delta);
    if (delta < 0.0f) Shrink(delta);
    rope_->RecomputeRestLength();
    rope_->RecomputeRestPositions();
    rope_->RebuildConstraints();
}

// With spacing 0.1, growing an element of 0.1 by 0.25 adds three particles and leaves 0.05 in the
// cursor element. The local e runs ahead of the stored element until SetElement at the end.
void RopeCursor::Grow(float delta) {
    const ParticlePool& pool = rope_->Simulation().Particles();
    RopeElement e = rope_->Elements()[size_t(element_)];
    float rest = e.restLength + delta;
    while (rest > spacing_) {
        // Split off one spacing at the far end; the new particle sits in proportion along the element
        const float t = (rest - spacing_) / rest;
        const glm::vec3 a(pool.positions[size_t(e.particleA)]);
        const glm::vec3 b(pool.positions[size_t(e.particleB)]);
        const glm::vec3 va(pool.velocities[size_t(e.particleA)]);
        const glm::vec3 vb(pool.velocities[size_t(e.particleB)]);
        const int added = rope_->AddParticle(glm::mix(a, b, t), glm::mix(va, vb, t));
        // Each new element goes in front of those split off earlier, which keeps the chain joined.
        rope_->InsertElement(element_ + 1, {added, e.particleB, spacing_});
        rest -= spacing_;
        e.particleB = added;
    }
    rope_->SetElement(element_, {e.particleA, e.particleB, rest});
}

// Shrinking 0.05 by 0.12 gives -0.07; absorbing a next element of 0.1 brings it to 0.03, at the
// cost of one particle.
void RopeCursor::Shrink(float delta) {
    RopeElement e = rope_->Elements()[size_t(element_)];
    float rest = e.restLength + delta;
    while (rest < 0.0f) {
        // Take out the particle after the cursor and let the cursor element reach past it
        const size_t next = size_t(element_) + 1;
        const std::vector<RopeElement>& elements = rope_->Elements();
        const int removed = e.particleB;
        const int removedInRope = rope_->IndexInRope(removed);
        // At the rope's end, a tear or a pinned particle the cursor element stops at 0, so the
        // rope may shorten by less than asked.
        if (next >= elements.size() || elements[next].particleA != removed ||
            rope_->IsPinned(removedInRope)) {
            rest = 0.0f;
            break;
        }
        // The next element is read before RemoveElement, which shifts the list that elements
        // refers to.
        rest += elements[next].restLength;
        e.particleB = elements[next].particleB;
        rope_->RemoveElement(int(next));
        rope_->DisableParticle(removedInRope);
    }
    rope_->SetElement(element_, {e.particleA, e.particleB, rest});
}
