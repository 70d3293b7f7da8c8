/*
 * Fills a RenderFrame from a scene in one pass through Build. CollectMeshes culls the mesh
 * renderers and sorts each visible material slot into one of three scratch lists, which
 * BuildOpaque, BuildTransparent and BuildDynamic then turn into instances, batches and merged
 * vertices. The order matters: FitShadow reads the caster list that BuildOpaque leaves in the
 * frame, and the mesh builders read the lists CollectMeshes has just refilled. Lines and sprites
 * go straight from the world's renderer lists to the frame. The Items hold bare pointers to
 * renderers, materials and matrices, so those must stay put until Build is done.
 */
#include "platform/render/FrameBuilder.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/FrameSources.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <tuple>

namespace {

// Opaque sort key: mesh (24 bits) | sub-mesh (4) | not casting (1) | material batch key (18) | mirrored (1).
uint64_t OpaqueKey(const Mesh& mesh, uint32_t slot, bool cast, uint32_t materialKey, bool mirrored) {
    // Each field is masked to its width, so large ids can share a key. That can only split or
    // interleave batches, since AppendInstance compares the real mesh, range and material key
    // before it merges. Casters get a 0 in bit 35 and so sort ahead of the non-casters of the same
    // mesh and sub-mesh, which BuildOpaque needs to merge shadow batches.
    return (mesh.Id() & 0xFFFFFFull) << 40 | (static_cast<uint64_t>(slot) & 0xFull) << 36 |
           (cast ? 0ull : 1ull) << 35 | (static_cast<uint64_t>(materialKey) & 0x3FFFFull) << 17 |
           (mirrored ? 1ull : 0ull) << 16;
}

// Normals under a model matrix: the cofactor matrix keeps them perpendicular under any scale.
glm::mat3 NormalMatrix(const glm::mat4& m) {
    // The cross products give the inverse transpose times the determinant, without dividing, so a
    // flat scale causes no division by zero. For a scale of (2, 1, 1) the diagonal is (1, 2, 2),
    // the same direction as (0.5, 1, 1). The length is not kept, so the caller normalises.
    const glm::vec3 a(m[0]), b(m[1]), c(m[2]);
    return glm::mat3(glm::cross(b, c), glm::cross(c, a), glm::cross(a, b));
}

bool IsIdentity(const glm::mat4& m) {
    return m == glm::mat4(1.f);
}

// How far outside the view a renderer counts as near sight: more than anything moves in a frame,
// short of a cut to another place.
constexpr float kSightMargin = 1.5f;

} // namespace

// Colour, emission, texture transform and shading values travel per instance, which is why
// renderers that differ only in these can share a batch. The last of params packs two flags into a
// float: 1 for unlit and 2 for not receiving shadows, so an unlit renderer that takes no shadows
// gets 3.
InstanceData MakeInstance(const glm::mat4& model, const Material& m, bool receiveShadows) {
    InstanceData d;
    d.model = model;
    d.color = m.color;
    d.emission = m.emissionColor;
    d.texST = {m.mainTextureScale, m.mainTextureOffset};
    d.params = {m.smoothness, m.rim, m.textureStrength,
                static_cast<float>((m.unlit ? 1 : 0) | (receiveShadows ? 0 : 2))};
    return d;
}

void FrameBuilder::Build(Scene& scene, const Camera* camera, RenderFrame& frame) {
    if (camera) {
        CameraView view = camera->View();
        Build(scene, &view, frame);
    } else {
        // The cast picks the CameraView overload; a plain nullptr would fit both pointer types and
        // be ambiguous.
        Build(scene, static_cast<const CameraView*>(nullptr), frame);
    }
}

// Everything that needs a viewpoint sits inside the camera branch. CollectMeshes uses
// frame.camera, so the camera is copied into the frame before any collecting starts.
void FrameBuilder::Build(Scene& scene, const CameraView* camera, RenderFrame& frame) {
    frame.Clear();
    frame.settings = RenderWorld::Of(scene).settings;
    frame.shadowMapSize = shadowMapSize;
    if (camera) {
        frame.hasCamera = true;
        frame.camera = *camera;
        frame.view = CameraMath::ViewMatrix(*camera);
        frame.projection = CameraMath::ProjectionMatrix(*camera);
        frame.viewProjection = frame.projection * frame.view;
        frame.clearColor = frame.settings.skyHorizon;
        CollectMeshes(scene, frame);
        BuildOpaque(frame);
        BuildTransparent(frame);
        BuildDynamic(frame);
        FitShadow(scene, frame);
        BuildLines(scene, frame);
        BuildSprites(scene, frame);
        GatherParticles(scene, frame);
        GatherWorldGraphics(scene, frame);
    }
    // Runs with or without a camera, so the canvas still draws when the scene has no view.
    GatherCanvas(scene, frame);
}

void FrameBuilder::CollectMeshes(Scene& scene, RenderFrame& frame) {
    opaque_.clear();
    transparent_.clear();
    dynamic_.clear();
    const auto planes = CameraMath::FrustumPlanes(frame.camera);
    auto nearPlanes = planes;
    // Scaling by the normal's length moves each plane by the margin in world units even when the
    // normals are not unit length.
    for (Plane& p : nearPlanes)
        p.distance += kSightMargin * glm::length(p.normal);
    const glm::vec3 eye = frame.camera.position;
    const glm::vec3 forward = frame.camera.Forward();
    RenderWorld& world = RenderWorld::Of(scene);
    // A group's box out of the near view puts everything inside it out of the near view too.
    for (RenderGroup* g : world.Groups()) {
        // The verdict is renewed only if the last pass walked the group. A skipped group had no
        // member checked, so its empty strayed_ flag proves nothing and the earlier clean_ stands.
        // This has to be read before the flag is cleared for the new pass.
        if (g->walked_) g->clean_ = !g->strayed_;
        g->strayed_ = false;
        g->world_ = g->WorldBounds();
        g->nearSight_ = CameraMath::TestPlanesAABB(nearPlanes, g->world_);
        g->inSight_ = g->nearSight_ && CameraMath::TestPlanesAABB(planes, g->world_);
        // Being out of near sight is not enough: a group that is not clean may have members
        // outside its box, so it is walked and its renderers are tested one by one.
        g->skipped_ = g->clean_ && !g->nearSight_;
        g->walked_ = !g->skipped_;
    }
    for (MeshRenderer* r : world.MeshRenderers()) {
        ++frame.counts.meshRenderers;
        const Mesh* mesh = r->GetMesh().get();
        // A renderer with no mesh or no indices still counts in meshRenderers, but neither as
        // culled nor as invalid.
        if (!mesh || mesh->Data().indices.empty()) continue;
        if (!mesh->IsValid()) {
            ++frame.counts.skippedInvalid;
            // insert reports true only for a new id, so a broken mesh is logged once in the life
            // of this builder rather than every frame.
            if (reportedInvalid_.insert(mesh->Id()).second)
                Log::Error("Renderer: mesh \"", mesh->name, "\" on \"", r->gameObject()->Name(),
                           "\" has out-of-range indices; not drawn");
            continue;
        }
        RenderGroup* group = r->group_.Get(world, r->transform());
        // Skipping here saves the matrix, the bounds and the plane tests. nearSight_ still has to
        // be written, or it would keep its value from an earlier frame.
        if (group && group->skipped_) {
            r->nearSight_ = false;
            ++frame.counts.culled;
            continue;
        }
        const glm::mat4& model = r->transform().LocalToWorld();
        const Bounds bounds = TransformBounds(mesh->LocalBounds(), model);
        // Culling by group is right only while the group's box holds its members, so a renderer
        // found outside it is reported even if it is about to be culled itself.
        if (group && !group->Holds(bounds)) group->Stray(*r->gameObject());
        if (!CameraMath::TestPlanesAABB(planes, bounds)) {
            // The wider planes are tried only after the real ones fail; a renderer inside the real
            // view is near sight anyway.
            r->nearSight_ = CameraMath::TestPlanesAABB(nearPlanes, bounds);
            ++frame.counts.culled;
            continue;
        }
        r->nearSight_ = true;
        // Depth is measured along the view direction from the centre of the bounds, not as
        // straight distance from the eye. Only the transparent sort uses it.
        const float depth = glm::dot(bounds.center - eye, forward);
        // The determinant is negative when an odd number of axes is flipped: a scale of (-1, 1, 1)
        // is mirrored, while (-1, -1, 1) is only a rotation.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.f;
        const auto& mats = r->sharedMaterials();
        // A dynamic mesh above the vertex limit falls through to the instanced path, because
        // copying its vertices on the CPU each frame would cost more than a draw of its own.
        const bool dynamic = mesh->dynamic && mesh->VertexCount() <= maxDynamicVertices;
        if (dynamic) ++frame.counts.dynamicMeshes;
        for (uint32_t slot = 0; slot < mats.size(); ++slot) {
            const Material* m = mats[slot].get();
            // With more materials than sub-meshes, the extra ones draw the last sub-mesh again:
            // three materials on two sub-meshes give sub-meshes 0, 1, 1. Item::slot holds this
            // clamped value, not the material index.
            const uint32_t sub =
                static_cast<uint32_t>(std::min<int>(static_cast<int>(slot), mesh->SubMeshCount() - 1));
            Item item{0, depth, sub, mirrored, r, m, &model};
            // Blend is tested before dynamic, so a transparent dynamic mesh is still depth sorted
            // and instanced instead of being merged.
            if (m->blend != BlendMode::Opaque) {
                transparent_.push_back(item);
            } else if (dynamic) {
                dynamic_.push_back(item);
            } else {
                item.key = OpaqueKey(*mesh, sub, r->castShadows, m->BatchKey(), mirrored);
                opaque_.push_back(item);
            }
        }
    }
}

// Only the last batch is a candidate for merging, so the caller's order decides how well items
// batch. The instance is appended in every case; its index matters only when a new batch starts
// there. Batches stay contiguous because each pass adds its instances without another pass in
// between.
void FrameBuilder::AppendInstance(RenderFrame& frame, std::vector<MeshBatch>& batches, const Item& it,
                                  bool castShadows) {
    const auto& mesh = it.renderer->GetMesh();
    const uint32_t index = static_cast<uint32_t>(frame.instances.size());
    frame.instances.push_back(MakeInstance(*it.model, *it.material, it.renderer->receiveShadows));
    const uint32_t key = it.material->BatchKey();
    const SubMesh range = mesh->GetSubMesh(static_cast<int>(it.slot));
    if (!batches.empty()) {
        MeshBatch& last = batches.back();
        if (last.mesh == mesh && last.range.firstIndex == range.firstIndex && last.materialKey == key &&
            last.castShadows == castShadows && last.mirrored == it.mirrored) {
            ++last.instanceCount;
            return;
        }
    }
    batches.push_back({mesh, range, key, index, 1, castShadows, it.mirrored});
}

void FrameBuilder::BuildOpaque(RenderFrame& frame) {
    // Sort (key, index) pairs rather than the items: a quarter of the bytes to move.
    order_.clear();
    // The index breaks ties between equal keys, so such items keep the order in which they were
    // collected and the result is the same on every run.
    for (uint32_t i = 0; i < opaque_.size(); ++i)
        order_.push_back({opaque_[i].key, i});
    std::sort(order_.begin(), order_.end());
    frame.instances.reserve(opaque_.size() + transparent_.size());
    for (const auto& entry : order_) {
        const Item& it = opaque_[entry.second];
        AppendInstance(frame, frame.opaque, it, it.renderer->castShadows);
    }
    // Taken before BuildTransparent appends to the same array, so this counts the opaque instances
    // only.
    frame.counts.instances = static_cast<int>(frame.instances.size());
    // Shadow casters: neighbouring batches of one mesh merge (their instances are contiguous).
    for (const MeshBatch& b : frame.opaque) {
        if (!b.castShadows || b.range.indexCount == 0) continue;
        if (!frame.shadow.empty()) {
            MeshBatch& last = frame.shadow.back();
            // Material is ignored here. Two batches that differ only in material, say instances 0
            // to 4 and 5 to 7, become one shadow batch of 8 starting at 0. The contiguity check
            // stops a merge across instances that do not belong to it.
            if (last.mesh == b.mesh && last.range.firstIndex == b.range.firstIndex &&
                last.firstInstance + last.instanceCount == b.firstInstance) {
                last.instanceCount += b.instanceCount;
                continue;
            }
        }
        frame.shadow.push_back(b);
    }
}

void FrameBuilder::BuildTransparent(RenderFrame& frame) {
    // Far to near; the render queue orders materials at equal depth.
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        // Depth comes first since blending needs the farther surface drawn earlier. AppendInstance
        // joins only neighbours, so batching never disturbs this order.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.material->renderQueue < b.material->renderQueue;
    });
    for (const Item& it : transparent_)
        AppendInstance(frame, frame.transparent, it, false);
}

void FrameBuilder::BuildDynamic(RenderFrame& frame) {
    // Lists all that one dynamic batch must share, as its texture transform and params are stored
    // once per batch. Colour and emission are left out because they are written into each vertex,
    // so differently coloured meshes still merge. The sort and the sameGroup test must use this
    // same key.
    auto groupOf = [](const Item& it) {
        const Material& m = *it.material;
        return std::make_tuple(m.BatchKey(), !it.renderer->castShadows, m.mainTextureScale.x,
                               m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y,
                               m.smoothness, m.rim, m.textureStrength, m.unlit, it.renderer->receiveShadows);
    };
    std::sort(dynamic_.begin(), dynamic_.end(),
              [&](const Item& a, const Item& b) { return groupOf(a) < groupOf(b); });
    for (size_t i = 0; i < dynamic_.size(); ++i) {
        const Item& it = dynamic_[i];
        const Mesh& mesh = *it.renderer->GetMesh();
        const MeshData& d = mesh.Data();
        const Material& m = *it.material;
        // With an identity matrix the vertices are copied as they are, which also means their
        // normals are not normalised.
        const bool transform = !IsIdentity(*it.model);
        // A mirrored model flips both the normals' cofactor sign and the winding: undo both.
        const float side = it.mirrored ? -1.f : 1.f;
        const glm::mat3 nm = NormalMatrix(*it.model) * side;
        const uint32_t base = static_cast<uint32_t>(frame.dynamicVertices.size());
        const size_t n = d.positions.size();
        // An attribute is used only if it has exactly one value per vertex. Otherwise the normal
        // points up, the texture coordinate is zero and the colour is the material's alone.
        const bool hasN = d.normals.size() == n, hasUv = d.uvs.size() == n, hasC = d.colors.size() == n;
        frame.dynamicVertices.resize(base + n);
        DynamicVertex* dst = frame.dynamicVertices.data() + base;
        for (size_t v = 0; v < n; ++v) {
            DynamicVertex& out = dst[v];
            glm::vec3 nrm = hasN ? d.normals[v] : glm::vec3(0, 1, 0);
            if (transform) {
                out.position = glm::vec3(*it.model * glm::vec4(d.positions[v], 1.f));
                nrm = nm * nrm;
                const float len = glm::length(nrm);
                out.normal = len > 1e-12f ? nrm / len : glm::vec3(0, 1, 0);
            } else {
                out.position = d.positions[v];
                out.normal = nrm;
            }
            out.uv = hasUv ? d.uvs[v] : glm::vec2(0.f);
            out.color = hasC ? d.colors[v] * m.color : m.color;
            out.emission = m.emissionColor;
        }
        // Indices are rebased onto the shared vertex array: if this mesh's vertices start at 100,
        // its index 7 becomes 107.
        const SubMesh range = mesh.GetSubMesh(static_cast<int>(it.slot));
        const uint32_t first = static_cast<uint32_t>(frame.dynamicIndices.size());
        frame.dynamicIndices.resize(first + range.indexCount);
        uint32_t* idx = frame.dynamicIndices.data() + first;
        for (uint32_t k = 0; k < range.indexCount; ++k)
            idx[k] = base + d.indices[range.firstIndex + k];
        if (it.mirrored)
            for (uint32_t k = 0; k + 2 < range.indexCount; k += 3)
                std::swap(idx[k + 1], idx[k + 2]);
        const bool sameGroup = i > 0 && groupOf(dynamic_[i - 1]) == groupOf(it);
        if (sameGroup && !frame.dynamicBatches.empty()) {
            frame.dynamicBatches.back().indexCount += range.indexCount;
        } else {
            // The vertices are already in world space, hence the identity matrix; only the texture
            // transform and params of this record are used.
            const InstanceData inst = MakeInstance(glm::mat4(1.f), m, it.renderer->receiveShadows);
            frame.dynamicBatches.push_back(
                {m.BatchKey(), inst.texST, inst.params, first, range.indexCount, it.renderer->castShadows});
        }
    }
}

// Fits an orthographic light view around a sphere enclosing the shadowed part of the frustum. With
// no main light, frame.light stays as Clear left it. A sphere is used because its size does not
// depend on which way the camera turns, so the texel size holds steady.
void FrameBuilder::FitShadow(Scene& scene, RenderFrame& frame) {
    Light* sun = RenderWorld::Of(scene).MainLight();
    if (!sun) return;
    FrameLight& L = frame.light;
    glm::vec3 dir = sun->Direction();
    if (glm::length(dir) < 1e-6f) dir = {0, -1, 0};
    L.direction = glm::normalize(dir);
    L.color = sun->color;
    L.intensity = std::max(sun->intensity, 0.f);
    L.shadowStrength = std::clamp(sun->shadowStrength, 0.f, 1.f);
    L.shadows = sun->shadows && L.shadowStrength > 0.f && !frame.shadow.empty();

    // A sphere around the part of the view frustum that gets shadows; the map covers it.
    const CameraView& cam = frame.camera;
    // The upper bound is never below the lower one, as std::clamp requires. With near 0.3 and far
    // 0.2, both bounds are 0.4 and so is farD.
    const float nearD = std::max(cam.nearClipPlane, 0.01f);
    const float farD =
        std::clamp(frame.settings.shadowDistance, nearD + 0.1f, std::max(cam.farClipPlane, nearD + 0.1f));
    glm::vec3 corners[8];
    int k = 0;
    for (float depth : {nearD, farD})
        for (float x : {0.f, 1.f})
            for (float y : {0.f, 1.f})
                corners[k++] = CameraMath::ViewportToWorldPoint(cam, {x, y, depth});
    glm::vec3 centre(0.f);
    for (const glm::vec3& c : corners)
        centre += c / 8.f;
    float radius = 0.f;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    radius = std::max(radius, 0.5f);

    // lookAt fails when up is parallel to the view direction, so a nearly vertical light takes the
    // x axis as up.
    const glm::vec3 up = std::abs(L.direction.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::mat4 rot = glm::lookAt(glm::vec3(0.f), L.direction, up);
    // World size of one shadow map texel: a radius of 32 on a 2048 map gives 0.03125. A
    // light-space x of 10.05 then snaps down to 10.03125. The floor of 16 keeps a zero map size
    // out of the division.
    const float texel = 2.f * radius / static_cast<float>(std::max(frame.shadowMapSize, 16));
    glm::vec3 c = glm::vec3(rot * glm::vec4(centre, 1.f));
    // Snap to whole texels so the shadows do not shimmer as the camera moves.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float behind = radius + 60.f; // casters between the light and the view
    // The light view looks down -z, so -c.z is the sphere centre's distance along the light. The
    // near plane is pulled back by `behind`, while the far plane ends at the sphere.
    const glm::mat4 proj =
        glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - behind, -c.z + radius);
    L.viewProjection = proj * rot;
    L.worldTexel = texel;
}

// Turns each line into a ribbon facing the camera, with two vertices per point and two triangles
// per segment. Width and colour are blended by distance travelled, not by point index, so uneven
// spacing does not distort them; that is why the total length is summed first.
void FrameBuilder::BuildLines(Scene& scene, RenderFrame& frame) {
    const glm::vec3 eye = frame.camera.position;
    for (LineRenderer* line : RenderWorld::Of(scene).LineRenderers()) {
        const auto& pts = line->Positions();
        if (pts.size() < 2) continue;
        ++frame.counts.lines;
        const Material& m = line->sharedMaterial() ? *line->sharedMaterial() : *DefaultMaterial();
        const glm::mat4& model = line->transform().LocalToWorld();
        const bool local = !line->useWorldSpace;
        auto world = [&](size_t i) { return local ? glm::vec3(model * glm::vec4(pts[i], 1.f)) : pts[i]; };

        float total = 0.f;
        for (size_t i = 1; i < pts.size(); ++i)
            total += glm::length(world(i) - world(i - 1));
        const uint32_t first = static_cast<uint32_t>(frame.lineIndices.size());
        const uint32_t base = static_cast<uint32_t>(frame.lineVertices.size());
        float along = 0.f;
        glm::vec3 lastSide(0.f);
        glm::vec3 endTangent[2], endPoint[2], endSide[2];
        glm::vec4 endColor[2];
        for (size_t i = 0; i < pts.size(); ++i) {
            const glm::vec3 p = world(i);
            if (i > 0) along += glm::length(p - world(i - 1));
            const float t = total > 0.f ? along / total : 0.f;
            const float width = std::max(0.f, line->startWidth + (line->endWidth - line->startWidth) * t);
            const glm::vec4 color = (line->startColor + (line->endColor - line->startColor) * t) * m.color;
            // The direction runs from the previous point to the next one, clamped at the ends, so
            // the ribbon bends evenly through inner points.
            glm::vec3 tangent = world(std::min(i + 1, pts.size() - 1)) - world(i > 0 ? i - 1 : 0);
            const glm::vec3 toEye = eye - p;
            glm::vec3 side = glm::cross(tangent, toEye);
            const float len = glm::length(side);
            // If the line points straight at the eye the cross product vanishes and the last good
            // side is reused. At the first point that is zero, so the ribbon starts there with no
            // width.
            side = len > 1e-9f ? side / len : lastSide;
            lastSide = side;
            const glm::vec3 s = side * (width * 0.5f);
            frame.lineVertices.push_back({p - s, color});
            frame.lineVertices.push_back({p + s, color});
            if (i > 0) {
                // Point i owns vertices base + 2i and base + 2i + 1, so `a` is the first vertex of
                // the previous point.
                const uint32_t a = base + static_cast<uint32_t>(2 * (i - 1));
                frame.lineIndices.insert(frame.lineIndices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
            }
            const float tl = glm::length(tangent);
            if (i == 0 || i + 1 == pts.size()) {
                const int e = i == 0 ? 0 : 1;
                endTangent[e] = tl > 1e-9f ? tangent / tl : glm::vec3(0.f);
                endPoint[e] = p;
                endSide[e] = s;
                endColor[e] = color;
            }
        }
        // Round caps: a half fan at each end.
        const int caps = std::clamp(line->numCapVertices, 0, 32);
        if (caps > 0)
            for (int e = 0; e < 2; ++e) {
                // Points away from the line with the length of half its width, so cosine and sine
                // trace a true half circle from one edge to the other. With one cap vertex the rim
                // angles are 0, 90 and 180 degrees, making two triangles.
                const glm::vec3 out = endTangent[e] * (e == 0 ? -1.f : 1.f) * glm::length(endSide[e]);
                const uint32_t centre = static_cast<uint32_t>(frame.lineVertices.size());
                frame.lineVertices.push_back({endPoint[e], endColor[e]});
                for (int k = 0; k <= caps + 1; ++k) {
                    const float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(caps + 1);
                    frame.lineVertices.push_back(
                        {endPoint[e] + endSide[e] * std::cos(a) + out * std::sin(a), endColor[e]});
                }
                for (uint32_t k = 0; k <= static_cast<uint32_t>(caps); ++k)
                    frame.lineIndices.insert(frame.lineIndices.end(),
                                             {centre, centre + 1 + k, centre + 2 + k});
            }
        const uint32_t count = static_cast<uint32_t>(frame.lineIndices.size()) - first;
        const BlendMode blend = m.blend;
        // Lines append their indices back to back, so a neighbour with the same blend mode only
        // lengthens the last batch. Lines are not regrouped by blend.
        if (!frame.lineBatches.empty() && frame.lineBatches.back().blend == blend)
            frame.lineBatches.back().indexCount += count;
        else
            frame.lineBatches.push_back({blend, first, count});
    }
}

void FrameBuilder::BuildSprites(Scene& scene, RenderFrame& frame) {
    const auto& sprites = RenderWorld::Of(scene).SpriteRenderers();
    if (sprites.empty()) return;
    const glm::vec3 eye = frame.camera.position;
    const glm::vec3 forward = frame.camera.Forward();
    spriteOrder_.clear();
    for (int i = 0; i < static_cast<int>(sprites.size()); ++i) {
        const SpriteRenderer* s = sprites[static_cast<size_t>(i)];
        // Fully transparent sprites are dropped before the sort, so they cost neither a comparison
        // nor a quad.
        if (s->color.a <= 0.f) continue;
        spriteOrder_.push_back({glm::dot(s->transform().Position() - eye, forward), i});
    }
    std::sort(spriteOrder_.begin(), spriteOrder_.end(), [&](const auto& a, const auto& b) {
        // Far to near. sortingOrder counts only at exactly equal depth, where the lower value is
        // added first and so lies underneath.
        if (a.first != b.first) return a.first > b.first;
        return sprites[static_cast<size_t>(a.second)]->sortingOrder <
               sprites[static_cast<size_t>(b.second)]->sortingOrder;
    });
    const glm::vec3 camRight = frame.camera.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 camUp = frame.camera.rotation * glm::vec3(0, 1, 0);
    for (const auto& [depth, index] : spriteOrder_) {
        if (depth < 0.f) continue; // behind the camera
        const SpriteRenderer* s = sprites[static_cast<size_t>(index)];
        const AtlasSprite* sp = s->sprite.get();
        // Pixels become world units: 128 pixels at 100 per unit give 1.28. A renderer without a
        // sprite draws a one-unit square with no image.
        const glm::vec2 size = sp ? sp->size / std::max(sp->pixelsPerUnit, 1e-3f) : glm::vec2(1.f);
        const glm::vec2 h = size * 0.5f;
        glm::vec3 corners[4];
        const glm::vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        const glm::mat4& m = s->transform().LocalToWorld();
        for (int k = 0; k < 4; ++k) {
            // A billboard takes its axes from the camera and only position and scale from its
            // transform, so the transform's own rotation has no effect.
            if (s->billboard) {
                const glm::vec3 scale = s->transform().LossyScale();
                corners[k] = s->transform().Position() + camRight * local[k].x * scale.x +
                             camUp * local[k].y * scale.y;
            } else {
                corners[k] = glm::vec3(m * glm::vec4(local[k], 0.f, 1.f));
            }
        }
        glm::vec4 uv = sp ? sp->uvRect : glm::vec4(0, 0, 1, 1);
        if (s->flipX) std::swap(uv.x, uv.z);
        if (s->flipY) std::swap(uv.y, uv.w);
        frame.worldQuads.AddQuad(corners, uv, s->color, sp ? sp->image : nullptr, BlendMode::Alpha);
        ++frame.counts.sprites;
    }
}
