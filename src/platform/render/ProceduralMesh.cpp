/*
 * Builds shapes from vertex grids, discs and fans with known normals, then turns each triangle to
 * agree with them. The functions returning a shared mesh look in one process-wide map and run the
 * matching generator only on a miss. Generators first replace unusable sizes and clamp counts, so
 * the helpers can rely on sensible input. Winding is settled last by OrientToNormals, so helpers
 * may emit triangles either way round but must supply outward normals.
 */
#include "platform/render/ProceduralMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>

namespace {

constexpr float Pi = 3.14159265358979f;

void AddVertex(MeshData& d, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    d.positions.push_back(p);
    d.normals.push_back(n);
    d.uvs.push_back(uv);
}

// Two triangles over a grid cell; winding is fixed afterwards by OrientToNormals.
void AddQuad(MeshData& d, uint32_t a, uint32_t b, uint32_t c, uint32_t e) {
    // The corners must run around the cell, since both triangles share the diagonal from a to c.
    d.indices.insert(d.indices.end(), {a, b, c, a, c, e});
}

// Connects rows of a (rows × cols) vertex grid that starts at index base.
void StitchGrid(MeshData& d, uint32_t base, int rows, int cols) {
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            // In a grid of 3 rows and 4 columns with base 0, the cell at r = 1, c = 2 starts at 6
            // and joins vertices 6, 7, 11 and 10.
            uint32_t i = base + static_cast<uint32_t>(r * cols + c);
            uint32_t w = static_cast<uint32_t>(cols);
            AddQuad(d, i, i + 1, i + w + 1, i + w);
        }
}

// Sample coordinates along one box axis: dense over the rounded edges, one span over the flat part.
std::vector<float> AxisSamples(float half, float radius, int segments) {
    std::vector<float> s;
    // A sharp box needs only the two ends, which makes each face a single quad.
    if (radius <= 0.f) return {-half, half};
    for (int k = 0; k <= segments; ++k)
        s.push_back(-half + radius * static_cast<float>(k) / static_cast<float>(segments));
    for (int k = 0; k <= segments; ++k) {
        float v = half - radius + radius * static_cast<float>(k) / static_cast<float>(segments);
        // When the radius equals half the side, the second run starts where the first ended;
        // skipping that sample avoids a strip of zero width. With half 0.5, radius 0.1 and 2
        // segments the samples are -0.5, -0.45, -0.4, 0.4, 0.45, 0.5.
        if (v > s.back() + 1e-6f) s.push_back(v);
    }
    return s;
}

// Rings of a surface of revolution around y: each ring is (radius, y, normal in the rz half plane).
struct Ring {
    float radius, y;
    glm::vec2 normal; // (outward, up)
    float v;
};

// Each ring gets segments + 1 vertices. The first and last share a position but carry u = 0 and u
// = 1, so the last cell doesn't run the texture backwards across the seam.
void Revolve(MeshData& d, const std::vector<Ring>& rings, int segments) {
    uint32_t base = static_cast<uint32_t>(d.positions.size());
    for (const Ring& ring : rings)
        for (int j = 0; j <= segments; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(segments);
            float phi = u * 2.f * Pi;
            glm::vec3 dir(std::cos(phi), 0.f, std::sin(phi));
            glm::vec3 n = dir * ring.normal.x + glm::vec3(0, ring.normal.y, 0);
            AddVertex(d, dir * ring.radius + glm::vec3(0, ring.y, 0), glm::normalize(n), {u, ring.v});
        }
    StitchGrid(d, base, static_cast<int>(rings.size()), segments + 1);
}

// The disc has its own rim vertices because its normals point along y; sharing those of the side
// wall would smooth away the hard edge.
void AddDisc(MeshData& d, float radius, float y, float ny, int segments) {
    uint32_t centre = static_cast<uint32_t>(d.positions.size());
    AddVertex(d, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
        float phi = static_cast<float>(j) / static_cast<float>(segments) * 2.f * Pi;
        glm::vec2 c(std::cos(phi), std::sin(phi));
        AddVertex(d, {c.x * radius, y, c.y * radius}, {0, ny, 0}, c * 0.5f + 0.5f);
    }
    // The rim repeats its first point at the end, so the last triangle closes the circle without
    // wrapping its index.
    for (int j = 0; j < segments; ++j)
        d.indices.insert(d.indices.end(), {centre, centre + 1 + static_cast<uint32_t>(j),
                                           centre + 2 + static_cast<uint32_t>(j)});
}

using Key = std::tuple<int, float, float, float, float, int, int>;

// make is a plain function pointer and can't capture, so the key must carry every parameter the
// generator needs. Its first element tells the shapes apart. Keys hold the values as passed,
// before clamping: rounded boxes with 16 and 20 segments are equal geometry but two entries.
std::shared_ptr<const Mesh> Cached(const Key& key, const char* name, MeshData (*make)(const Key&)) {
    static std::map<Key, std::shared_ptr<const Mesh>> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto mesh = std::make_shared<Mesh>(make(key), name);
    cache.emplace(key, mesh);
    return mesh;
}

// Zero, negative, infinite and NaN sizes all yield the fallback.
float Positive(float v, float fallback) {
    return std::isfinite(v) && v > 0.f ? v : fallback;
}

} // namespace

namespace ProceduralMesh {

void OrientToNormals(MeshData& d) {
    const size_t n = d.positions.size();
    // Without one normal per position there is nothing to compare with, so the indices stay as
    // they are.
    if (d.normals.size() != n) return;
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        uint32_t a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        glm::vec3 g = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
        // For corners (0,0,0), (1,0,0), (0,0,1) with upward normals, g is (0,-1,0) and the dot
        // product -3, so the last two indices swap. A triangle without area gives 0 and is left
        // alone.
        if (glm::dot(g, d.normals[a] + d.normals[b] + d.normals[c]) < 0.f)
            std::swap(d.indices[i + 1], d.indices[i + 2]);
    }
}

MeshData MakeRoundedBox(glm::vec3 size, float radius, int segments) {
    glm::vec3 half(Positive(size.x, 1.f) * 0.5f, Positive(size.y, 1.f) * 0.5f, Positive(size.z, 1.f) * 0.5f);
    // Capping the radius at the smallest half side keeps inner from going negative, which the
    // clamp to -inner..inner below depends on.
    radius = std::clamp(std::isfinite(radius) ? radius : 0.f, 0.f, std::min({half.x, half.y, half.z}));
    segments = std::clamp(segments, 1, 16);
    const glm::vec3 inner = half - glm::vec3(radius);
    MeshData d;
    // Each face: its normal axis and two tangent axes.
    const std::array<std::array<int, 3>, 3> axes{{{0, 1, 2}, {1, 2, 0}, {2, 0, 1}}};
    for (const auto& ax : axes)
        for (float side : {-1.f, 1.f}) {
            const int na = ax[0], ua = ax[1], va = ax[2];
            std::vector<float> us = AxisSamples(half[ua], radius, segments);
            std::vector<float> vs = AxisSamples(half[va], radius, segments);
            uint32_t base = static_cast<uint32_t>(d.positions.size());
            for (float v : vs)
                for (float u : us) {
                    glm::vec3 p(0.f);
                    p[na] = side * half[na];
                    p[ua] = u;
                    p[va] = v;
                    // The nearest point of the inner box is the centre of the rounding, and the
                    // vertex lies one radius away from it. For a box of side 2 with radius 0.25, p
                    // = (1, 1, 0) gives core (0.75, 0.75, 0) and a vertex near (0.927, 0.927, 0).
                    // On the flat part only the face axis differs, so p stays where it was.
                    glm::vec3 core = glm::clamp(p, -inner, inner);
                    glm::vec3 n = p - core;
                    // Without rounding p equals core, and normalizing that zero vector would give
                    // NaN; the next line takes the face direction instead.
                    n = radius > 0.f ? glm::normalize(n) : glm::vec3(0.f);
                    if (radius <= 0.f) n[na] = side;
                    glm::vec2 uv((u + half[ua]) / (2 * half[ua]), (v + half[va]) / (2 * half[va]));
                    AddVertex(d, core + n * radius, n, uv);
                }
            StitchGrid(d, base, static_cast<int>(vs.size()), static_cast<int>(us.size()));
        }
    OrientToNormals(d);
    return d;
}

MeshData MakeCylinder(float radius, float height, int segments) {
    radius = Positive(radius, 0.5f);
    float h = Positive(height, 2.f) * 0.5f;
    segments = std::clamp(segments, 3, 128);
    MeshData d;
    Revolve(d, {{radius, -h, {1, 0}, 0.f}, {radius, h, {1, 0}, 1.f}}, segments);
    AddDisc(d, radius, h, 1.f, segments);
    AddDisc(d, radius, -h, -1.f, segments);
    OrientToNormals(d);
    return d;
}

MeshData MakeSphere(float radius, int segments) {
    radius = Positive(radius, 0.5f);
    segments = std::clamp(segments, 4, 128);
    // Rings span half a turn from pole to pole, so half the segment count keeps cells roughly
    // square: 24 segments give 12 bands and 13 rings. The minimum of 4 still leaves a ring at the
    // equator.
    const int lat = segments / 2;
    std::vector<Ring> rings;
    for (int i = 0; i <= lat; ++i) {
        float t = Pi * static_cast<float>(i) / static_cast<float>(lat);
        glm::vec2 n(std::sin(t), std::cos(t));
        // At the poles the ring radius is practically zero, so its vertices meet in one point
        // while still having their own u.
        rings.push_back(
            {radius * n.x, radius * n.y, n, 1.f - static_cast<float>(i) / static_cast<float>(lat)});
    }
    MeshData d;
    Revolve(d, rings, segments);
    OrientToNormals(d);
    return d;
}

MeshData MakeCapsule(float radius, float height, int segments) {
    radius = Positive(radius, 0.5f);
    // A height below the diameter is raised to it, so straight can't be negative; radius 0.5 with
    // height 0.5 becomes a sphere.
    float half = std::max(Positive(height, 2.f) * 0.5f, radius);
    segments = std::clamp(segments, 4, 128);
    const int quarter = std::max(1, segments / 4);
    const float straight = half - radius;
    std::vector<Ring> rings;
    auto addCap = [&](int from, int to, float offset) {
        for (int i = from; i <= to; ++i) {
            float t = 0.5f * Pi * static_cast<float>(i) / static_cast<float>(quarter);
            glm::vec2 n(std::sin(t), std::cos(t));
            float y = offset + radius * n.y;
            // v follows the real height, so the texture runs evenly over caps and wall. With
            // radius 0.25 and height 1, the top cap's equator at y = 0.25 gets v = 0.75.
            rings.push_back({radius * n.x, y, n, (y + half) / (2 * half)});
        }
    };
    addCap(0, quarter, straight);            // top cap, pole to equator
    // The equator is added twice, at +straight and -straight, and stitching those two rings makes
    // the straight wall. This order also keeps the rings running from top to bottom, as StitchGrid
    // joins neighbours.
    addCap(quarter, 2 * quarter, -straight); // bottom cap, equator to pole
    MeshData d;
    Revolve(d, rings, segments);
    OrientToNormals(d);
    return d;
}

MeshData MakePlane(glm::vec2 size, int subdivisions) {
    glm::vec2 half(Positive(size.x, 10.f) * 0.5f, Positive(size.y, 10.f) * 0.5f);
    const int n = std::clamp(subdivisions, 1, 256);
    MeshData d;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            glm::vec2 uv(static_cast<float>(x) / static_cast<float>(n),
                         static_cast<float>(z) / static_cast<float>(n));
            AddVertex(d, {(uv.x * 2 - 1) * half.x, 0, (uv.y * 2 - 1) * half.y}, {0, 1, 0}, uv);
        }
    StitchGrid(d, 0, n + 1, n + 1);
    OrientToNormals(d);
    return d;
}

MeshData MakeGear(float outerRadius, float innerRadius, int teeth, float thickness) {
    outerRadius = Positive(outerRadius, 0.5f);
    // The rim stays between a tenth of the outer radius and the outer radius itself; an unusable
    // value becomes four fifths of it.
    innerRadius = std::clamp(Positive(innerRadius, outerRadius * 0.8f), outerRadius * 0.1f, outerRadius);
    teeth = std::clamp(teeth, 3, 128);
    const float h = Positive(thickness, 0.2f) * 0.5f;
    // Outline: per tooth rise, top land, fall, root land (four points, a quarter turn each).
    std::vector<glm::vec2> outline;
    for (int t = 0; t < teeth; ++t)
        for (int k = 0; k < 4; ++k) {
            // With 12 teeth a tooth spans 30 degrees, so its points lie at 0, 7.5, 15 and 22.5
            // degrees with inner, outer, outer and inner radius.
            float a = 2.f * Pi * (static_cast<float>(t) + 0.25f * static_cast<float>(k)) /
                      static_cast<float>(teeth);
            float r = (k == 1 || k == 2) ? outerRadius : innerRadius;
            outline.push_back({std::cos(a) * r, std::sin(a) * r});
        }
    MeshData d;
    const size_t m = outline.size();
    for (float side : {1.f, -1.f}) { // caps: a fan from the centre (the outline is star-shaped)
        uint32_t centre = static_cast<uint32_t>(d.positions.size());
        AddVertex(d, {0, side * h, 0}, {0, side, 0}, {0.5f, 0.5f});
        for (const glm::vec2& p : outline)
            AddVertex(d, {p.x, side * h, p.y}, {0, side, 0}, p / (2 * outerRadius) + 0.5f);
        // Unlike AddDisc, the outline doesn't repeat its first point, so the modulo closes it:
        // with 12 teeth there are 48 points and the last triangle joins 47 to 0.
        for (size_t i = 0; i < m; ++i)
            d.indices.insert(d.indices.end(), {centre, centre + 1 + static_cast<uint32_t>(i),
                                               centre + 1 + static_cast<uint32_t>((i + 1) % m)});
    }
    for (size_t i = 0; i < m; ++i) { // flat-shaded sides
        glm::vec2 a = outline[i], b = outline[(i + 1) % m];
        glm::vec2 e = glm::normalize(b - a);
        glm::vec3 n(e.y, 0, -e.x);
        // The edge turned by a quarter may point inwards; a + b points from the axis towards the
        // edge's middle, so a negative dot product means the normal must flip.
        if (glm::dot(glm::vec2(n.x, n.z), a + b) < 0.f) n = -n;
        uint32_t base = static_cast<uint32_t>(d.positions.size());
        float u0 = static_cast<float>(i) / static_cast<float>(m),
              u1 = static_cast<float>(i + 1) / static_cast<float>(m);
        AddVertex(d, {a.x, -h, a.y}, n, {u0, 0});
        AddVertex(d, {b.x, -h, b.y}, n, {u1, 0});
        AddVertex(d, {b.x, h, b.y}, n, {u1, 1});
        AddVertex(d, {a.x, h, a.y}, n, {u0, 1});
        AddQuad(d, base, base + 1, base + 2, base + 3);
    }
    OrientToNormals(d);
    return d;
}

std::shared_ptr<const Mesh> Box(glm::vec3 size) {
    // Radius 0 with one segment gives four vertices per face, 24 in all, so each face keeps its
    // own flat normal.
    return Cached({0, size.x, size.y, size.z, 0, 0, 0}, "Box", [](const Key& k) {
        return MakeRoundedBox({std::get<1>(k), std::get<2>(k), std::get<3>(k)}, 0.f, 1);
    });
}

std::shared_ptr<const Mesh> RoundedBox(glm::vec3 size, float radius, int segments) {
    return Cached({1, size.x, size.y, size.z, radius, segments, 0}, "RoundedBox", [](const Key& k) {
        return MakeRoundedBox({std::get<1>(k), std::get<2>(k), std::get<3>(k)}, std::get<4>(k),
                              std::get<5>(k));
    });
}

std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments) {
    return Cached({2, radius, height, 0, 0, segments, 0}, "Cylinder",
                  [](const Key& k) { return MakeCylinder(std::get<1>(k), std::get<2>(k), std::get<5>(k)); });
}

std::shared_ptr<const Mesh> Sphere(float radius, int segments) {
    return Cached({3, radius, 0, 0, 0, segments, 0}, "Sphere",
                  [](const Key& k) { return MakeSphere(std::get<1>(k), std::get<5>(k)); });
}

std::shared_ptr<const Mesh> Capsule(float radius, float height, int segments) {
    return Cached({4, radius, height, 0, 0, segments, 0}, "Capsule",
                  [](const Key& k) { return MakeCapsule(std::get<1>(k), std::get<2>(k), std::get<5>(k)); });
}

std::shared_ptr<const Mesh> Plane(glm::vec2 size, int subdivisions) {
    return Cached({5, size.x, size.y, 0, 0, subdivisions, 0}, "Plane", [](const Key& k) {
        return MakePlane({std::get<1>(k), std::get<2>(k)}, std::get<5>(k));
    });
}

std::shared_ptr<const Mesh> Quad(glm::vec2 size) {
    return Cached({6, size.x, size.y, 0, 0, 0, 0}, "Quad", [](const Key& k) {
        glm::vec2 h(Positive(std::get<1>(k), 1.f) * 0.5f, Positive(std::get<2>(k), 1.f) * 0.5f);
        MeshData d;
        AddVertex(d, {-h.x, -h.y, 0}, {0, 0, -1}, {0, 0});
        AddVertex(d, {h.x, -h.y, 0}, {0, 0, -1}, {1, 0});
        AddVertex(d, {h.x, h.y, 0}, {0, 0, -1}, {1, 1});
        AddVertex(d, {-h.x, h.y, 0}, {0, 0, -1}, {0, 1});
        AddQuad(d, 0, 1, 2, 3);
        // As listed, the corners give a cross product along +z, against the normals, so this call
        // flips both triangles.
        OrientToNormals(d);
        return d;
    });
}

std::shared_ptr<const Mesh> Gear(float outerRadius, float innerRadius, int teeth, float thickness) {
    // Thickness sits in the third float and teeth in the first integer after the floats; the
    // std::get indices below must follow this layout.
    return Cached({7, outerRadius, innerRadius, thickness, 0, teeth, 0}, "Gear", [](const Key& k) {
        return MakeGear(std::get<1>(k), std::get<2>(k), std::get<5>(k), std::get<3>(k));
    });
}

} // namespace ProceduralMesh
