/*
 * Turns a rope's particles into triangle tubes. Build walks the elements and gathers joined
 * particles in points_ and along_ until the chain breaks; BuildPiece then places ring centres
 * along them, carries one frame from ring to ring, joins the rings with quads and caps the ends.
 * It empties both lists before returning, so the next piece starts fresh. Pieces share the output
 * buffers, hence the index offset taken at the start of each.
 */
#include "platform/rope/RopeMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/rope/RopeActor.h"
#include "platform/rope/RopeSimulation.h"

namespace {

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents, so neighbouring
// spans meet without a kink.
glm::vec3 CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// Expects a unit t. Y replaces X as helper axis when t leans along X, because the cross product of
// near-parallel vectors is almost zero.
glm::vec3 AnyPerpendicular(glm::vec3 t) {
    const glm::vec3 axis = std::abs(t.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::normalize(glm::cross(t, axis));
}

glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback) {
    const float lengthSquared = glm::dot(v, v);
    return lengthSquared > 1e-20f ? v / std::sqrt(lengthSquared) : fallback;
}

} // namespace

void RopeMesh::Build(const RopeActor& rope, RopeMeshBuffers& out) {
    out.positions.clear();
    out.normals.clear();
    out.uvs.clear();
    out.indices.clear();
    pieces_ = 0;

    const int sides = std::clamp(settings.sides, 3, 64);
    rings_ = std::clamp(settings.ringsPerElement, 1, 16);
    // sides_ starts at 0, below the clamp, so the first Build fills the table. With 8 sides it
    // holds 9 entries, 45 degrees apart.
    if (sides != sides_) {
        sides_ = sides;
        circle_.resize(size_t(sides) + 1);
        for (int s = 0; s <= sides; ++s) {
            const float angle = 6.28318530718f * float(s) / float(sides);
            circle_[size_t(s)] = {std::cos(angle), std::sin(angle)};
        }
    }

    // Walk the elements; a piece ends where an element is not joined to the next one
    const std::vector<RopeElement>& elements = rope.Elements();
    const RopeSimulation& sim = rope.Simulation();
    const auto position = [&](int p) { return glm::vec3(sim.ParticlePositions()[size_t(p)]); };
    points_.clear();
    along_.clear();
    for (size_t i = 0; i < elements.size(); ++i) {
        const RopeElement& e = elements[i];
        // An inactive end particle breaks the rope: what was gathered so far becomes a piece and
        // this element is left out.
        if (!sim.IsParticleActive(e.particleA) || !sim.IsParticleActive(e.particleB)) {
            BuildPiece(out);
            continue;
        }
        if (points_.empty()) {
            points_.push_back(position(e.particleA));
            along_.push_back(rope.RestPosition(int(i)));
        }
        points_.push_back(position(e.particleB));
        // v grows by rest length, not drawn distance, so a texture stretches with the rope instead
        // of sliding along it.
        along_.push_back(along_.back() + e.restLength);
        if (i + 1 == elements.size() || elements[i + 1].particleA != e.particleB) BuildPiece(out);
    }
    BuildPiece(out);
}

void RopeMesh::BuildPiece(RopeMeshBuffers& out) {
    if (points_.size() < 2) {
        points_.clear();
        along_.clear();
        return;
    }
    ++pieces_;

    // Ring centres along the curve through the points
    centres_.clear();
    ringAlong_.clear();
    const int last = int(points_.size()) - 1;
    // The curve needs a neighbour beyond each end; clamping repeats the end point there.
    const auto point = [&](int i) { return points_[size_t(std::clamp(i, 0, last))]; };
    for (int i = 0; i < last; ++i)
        for (int r = 0; r < rings_; ++r) {
            // t stays below 1 because the next element's first ring sits there. 3 points with 4
            // rings per element give 2 * 4 + 1 = 9 rings.
            const float t = float(r) / float(rings_);
            centres_.push_back(rings_ == 1
                                   ? points_[size_t(i)]
                                   : CatmullRom(point(i - 1), point(i), point(i + 1), point(i + 2), t));
            ringAlong_.push_back(along_[size_t(i)] + (along_[size_t(i) + 1] - along_[size_t(i)]) * t);
        }
    centres_.push_back(points_.back());
    ringAlong_.push_back(along_.back());

    // Rings, framed by parallel transport of the first normal
    const int ringCount = int(centres_.size());
    const uint32_t firstRing = uint32_t(out.positions.size());
    glm::vec3 tangent = SafeNormalize(centres_[1] - centres_[0], {0.0f, -1.0f, 0.0f});
    glm::vec3 normal = AnyPerpendicular(tangent);
    glm::vec3 firstTangent = tangent, firstNormal = normal;
    for (int k = 0; k < ringCount; ++k) {
        const glm::vec3 ahead = centres_[size_t(std::min(k + 1, ringCount - 1))];
        const glm::vec3 behind = centres_[size_t(std::max(k - 1, 0))];
        tangent = SafeNormalize(ahead - behind, tangent);
        // Dropping the part along the new tangent turns the previous normal just enough to stay
        // perpendicular; a fresh perpendicular per ring could jump and twist the tube.
        normal = SafeNormalize(normal - tangent * glm::dot(tangent, normal), AnyPerpendicular(tangent));
        if (k == 0) firstTangent = tangent, firstNormal = normal;
        AddRing(out, centres_[size_t(k)], normal, glm::cross(tangent, normal), ringAlong_[size_t(k)]);
    }

    // Quads between consecutive rings
    const uint32_t stride = uint32_t(sides_) + 1;
    for (int k = 0; k + 1 < ringCount; ++k)
        for (uint32_t s = 0; s < uint32_t(sides_); ++s) {
            // a and b are the same corner on neighbouring rings. With 8 sides the first quad is 0,
            // 1, 9 and 1, 10, 9.
            const uint32_t a = firstRing + uint32_t(k) * stride + s;
            const uint32_t b = a + stride;
            out.indices.insert(out.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }

    if (settings.caps) {
        // The start cap uses the frame saved at ring 0; tangent and normal now hold the last
        // ring's frame, which suits the end cap.
        AddCap(out, centres_.front(), -firstTangent, firstNormal, glm::cross(firstTangent, firstNormal),
               ringAlong_.front(), true);
        AddCap(out, centres_.back(), tangent, normal, glm::cross(tangent, normal), ringAlong_.back(), false);
    }
    points_.clear();
    along_.clear();
}

void RopeMesh::AddRing(RopeMeshBuffers& out, glm::vec3 centre, glm::vec3 normal, glm::vec3 binormal,
                       float along) {
    for (int s = 0; s <= sides_; ++s) {
        const glm::vec2 c = circle_[size_t(s)];
        const glm::vec3 outward = normal * c.x + binormal * c.y;
        out.positions.push_back(centre + outward * settings.radius);
        out.normals.push_back(outward);
        out.uvs.push_back({float(s) / float(sides_), along});
    }
}

void RopeMesh::AddCap(RopeMeshBuffers& out, glm::vec3 centre, glm::vec3 axis, glm::vec3 normal,
                      glm::vec3 binormal, float along, bool atStart) {
    // Caps get their own rim vertices because their normals point along the axis, while the ring's
    // point outward.
    const uint32_t middle = uint32_t(out.positions.size());
    out.positions.push_back(centre);
    out.normals.push_back(axis);
    out.uvs.push_back({0.5f, along});
    for (int s = 0; s < sides_; ++s) {
        const glm::vec2 c = circle_[size_t(s)];
        out.positions.push_back(centre + (normal * c.x + binormal * c.y) * settings.radius);
        out.normals.push_back(axis);
        out.uvs.push_back({float(s) / float(sides_), along});
    }
    // The ring runs counter-clockwise around the tangent; seen from outside the start cap it runs the other
    // way
    for (uint32_t s = 0; s < uint32_t(sides_); ++s) {
        const uint32_t a = middle + 1 + s;
        // The rim has no doubled seam vertex, so the last triangle wraps: with 8 sides, s = 7
        // joins rim vertices 7 and 0.
        const uint32_t b = middle + 1 + (s + 1) % uint32_t(sides_);
        if (atStart)
            out.indices.insert(out.indices.end(), {middle, b, a});
        else
            out.indices.insert(out.indices.end(), {middle, a, b});
    }
}
