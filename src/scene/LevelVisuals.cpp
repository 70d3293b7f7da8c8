/*
 * Dresses a level whose lines already exist with a sun and rounded boxes. The materials are made
 * once per call, coloured from the theme or from defaults, and shared by the lines. Shapes hang
 * under the line, placeholder or station they stand for, so boxes from the data serve unconverted
 * in that object's local space. Lines and their data are paired by index, so both lists must keep
 * the same order.
 */
#include "scene/LevelVisuals.h"

#include "core/Level.h"
#include "core/ProductionLine.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "scene/SceneData.h"

#include <algorithm>
#include <memory>

namespace {

std::shared_ptr<Material> Paint(const char* name, glm::vec4 color, float smoothness = 0.45f) {
    auto m = std::make_shared<Material>(name);
    m->color = color;
    m->smoothness = smoothness;
    return m;
}

// A rounded shape filling `box` (in the parent's space), as a child so it follows the parent's activation.
MeshRenderer* Shape(Scene& scene, Transform& parent, const Bounds& box, std::shared_ptr<Material> material,
                    float roundness = 0.25f) {
    GameObject* go = scene.CreateObject("Look", &parent);
    go->transform().SetLocalPosition(box.center);
    glm::vec3 size = box.Size();
    // The thinnest side sets the radius: the floor, 0.1 high with roundness 0.5, gets 0.05, which
    // rounds its rim fully.
    float radius = std::min({size.x, size.y, size.z}) * roundness;
    auto* r = go->AddComponent<MeshRenderer>();
    // The size goes into the mesh, not into the transform's scale, which would stretch the corners
    // unevenly.
    r->SetMesh(ProceduralMesh::RoundedBox(size, radius));
    r->SetSharedMaterial(std::move(material));
    return r;
}

// Scales about the box's centre; the shift is in plain units, not box heights. Half height 1 with
// scale 0.25 and shift -0.5 spans -0.75 to -0.25 from the old centre.
Bounds Scaled(const Bounds& b, glm::vec3 scale, glm::vec3 shift = glm::vec3(0)) {
    return Bounds{b.center + shift, b.extents * scale};
}

} // namespace

void BuildLevelVisuals(Scene& scene, Level& level, const std::vector<LineData>& lines,
                       const ColorThemeData* theme) {
    Scene::BuildScope build(scene);

    GameObject* sun = scene.CreateObject("Sun", &level.transform());
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    auto floor = Paint("Floor", theme ? theme->ground1 : glm::vec4{0.96f, 0.9f, 0.92f, 1}, 0.1f);
    auto pad = Paint("Placeholder", theme ? theme->ground2 : glm::vec4{0.86f, 0.88f, 0.96f, 1}, 0.2f);
    auto tubes = Paint("TubesMachine", {0.55f, 0.75f, 0.98f, 1});
    auto belt = Paint("Conveyor", {0.42f, 0.45f, 0.52f, 1}, 0.2f);
    auto container = Paint("Container", {0.99f, 0.85f, 0.4f, 1});
    auto sell = Paint("SellArea", {0.55f, 0.86f, 0.6f, 1}, 0.25f);

    for (size_t i = 0; i < level.ProductionLines.size() && i < lines.size(); ++i) {
        ProductionLine* line = level.ProductionLines[i];
        const LineData& d = lines[i];
        Transform& lineT = line->transform();
        const Bounds& area = d.visibilityBox;
        Shape(scene, lineT,
              Bounds{{area.center.x, -0.05f, area.center.z}, {area.extents.x, 0.05f, area.extents.z}}, floor,
              0.5f)
            ->castShadows = false;
        if (GameObject* p = line->placeholder.container)
            Shape(scene, p->transform(), Scaled(d.placeholderBox, {1, 0.3f, 1}, {0, -0.3f, 0}), pad, 0.6f);

        Shape(scene, line->tubesMachine()->transform(), d.tubesMachine.collider, tubes);
        // A container with its own bin is drawn by its bin; its pick box lies under it.
        if (!d.containerParts)
            Shape(scene, line->container()->transform(), Scaled(d.container.collider, {1, 0.8f, 1}),
                  container);
        Shape(scene, line->sellArea()->transform(), Scaled(d.sellArea.collider, {1, 0.25f, 1}, {0, -0.5f, 0}),
              sell, 0.5f);
        // The belt from the tubes machine to the container, on the floor of the built line.
        if (GameObject* built = line->main.container; built && !d.conveyor) {
            // Both positions are local to the built container, the stations' parent. Each half
            // size is at least 0.4, so stations 4 apart along x alone get halves of 2 and 0.4, not
            // a belt of no width.
            glm::vec3 a = d.tubesMachine.position, b = d.container.position;
            glm::vec3 mid = (a + b) * 0.5f;
            glm::vec3 half{std::max(0.4f, std::abs(b.x - a.x) * 0.5f), 0.08f,
                           std::max(0.4f, std::abs(b.z - a.z) * 0.5f)};
            Shape(scene, built->transform(), Bounds{{mid.x, 0.1f, mid.z}, half}, belt, 0.4f);
        }
    }
}
