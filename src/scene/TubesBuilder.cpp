/*
 * Builds the working parts of a tube station from the line's data and sets up the physics they
 * rely on. ConfigureTubesWorld handles what is shared by the scene: the rope solver's settings and
 * which layers the falling pieces pass through. BuildTubes then fills one TubesMachine with
 * extruders and their ropes, a fill bar, a shredder, an auto saw and pins. Both resolve layer
 * names through LayerOr, so the piece layer excluded from collisions is the one the pieces are put
 * on. Parts are children of the station, while rope points are worked out in world space.
 */
#include "scene/TubesBuilder.h"

#include "input/LookAsCamera.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/rope/scene/Rope.h"
#include "platform/rope/scene/RopeWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "scene/SceneData.h"
#include "scene/UiKit.h"
#include "tube/AutoSaw.h"
#include "tube/MovingProps.h"
#include "tube/Pin.h"
#include "tube/RopeSweepCut.h"
#include "tube/Saw.h"
#include "tube/Shredder.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/StationFillBar.h"

#include <algorithm>
#include <cmath>

namespace {

// An empty name or one that gives a negative layer yields the fallback. Both callers pass 0, so 0
// also stands for "no layer configured".
int LayerOr(const std::string& name, int fallback) {
    const int layer = name.empty() ? -1 : Layers::NameToLayer(name);
    return layer >= 0 ? layer : fallback;
}

std::shared_ptr<Material> Paint(const char* name, glm::vec4 color, glm::vec4 emission = glm::vec4(0.f)) {
    auto m = std::make_shared<Material>(name);
    m->color = color;
    m->emissionColor = emission;
    m->smoothness = 0.6f;
    return m;
}

MeshRenderer* Look(GameObject& go, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = go.AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

// The box's centre becomes the object's local position and the collider keeps only the size, so
// anything added to this object, such as a mesh, is centred on the collider. The tag doubles as
// the object's name.
BoxCollider* TaggedBox(Scene& scene, Transform& parent, const Bounds& box, const char* tag, int layer) {
    GameObject* go = scene.CreateObject(tag, &parent);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform().SetLocalPosition(box.center);
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize(box.Size());
    return c;
}

// A piece: a small jelly cube, a real rigid body on the piece layer, tagged "Piece" with an IPiece.
Template PieceTemplate(const PieceData& piece, std::shared_ptr<Material> jelly, int layer) {
    // The corner radius is 30% of the shortest side, so it stays below half of it however flat the
    // piece: sides of 0.2, 0.3 and 0.4 give 0.06.
    const float round = std::min({piece.size.x, piece.size.y, piece.size.z}) * 0.3f;
    // Built once here and captured, so all pieces of this template share one mesh instead of
    // generating it at each cut.
    std::shared_ptr<const Mesh> mesh = ProceduralMesh::RoundedBox(piece.size, round);
    // Captures by value, which copies the piece data too: the callback runs after the reference
    // passed in may be gone.
    return Template{"Piece", [=](GameObject& root) {
                        root.SetLayer(layer);
                        root.SetTag("Piece");
                        Look(root, mesh, jelly);
                        root.AddComponent<BoxCollider>()->SetSize(piece.size);
                        root.AddComponent<Rigidbody>()->SetMass(piece.mass);
                        root.AddComponent<IPiece>();
                    }};
}

// Something that spins about z in the view plane: the parent turns, the child holds the mesh on its side.
Transform* Spinner(Scene& scene, Transform& parent, const char* name, glm::vec3 position,
                   std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material) {
    // The two levels keep the rotations apart. The 90 degree tilt stays on the child, so whoever
    // turns the returned parent can rotate it about z without undoing the tilt.
    GameObject* go = scene.CreateObject(name, &parent);
    go->transform().SetLocalPosition(position);
    GameObject* look = scene.CreateObject("Look", &go->transform());
    look->transform().SetLocalEulerAngles({90, 0, 0});
    Look(*look, std::move(mesh), std::move(material));
    return &go->transform();
}

// How full the line's container is, on the machine's front behind the tubes; "FULL" once full.
ProgressBar* BuildFillBar(Scene& scene, Transform& station, glm::vec3 position) {
    constexpr glm::vec2 size{1.4f, 0.16f};
    GameObject* go = scene.CreateObject("FillBar", &station);
    go->transform().SetLocalPosition(position);
    go->AddComponent<LookAsCamera>();
    go->AddComponent<RectTransform>()->SetSizeDelta(size);
    auto* track = go->AddComponent<Image>();
    track->sprite = Sprite::RoundedRect(size.y * 0.5f);
    track->color = UiKit::Track;
    track->raycastTarget = false;
    RectTransform* fillRect = UiKit::Stretch(scene, &go->transform(), "Fill");
    auto* fill = fillRect->gameObject()->AddComponent<Image>();
    fill->sprite = Sprite::RoundedRect(size.y * 0.5f);
    fill->color = UiKit::Gold;
    fill->raycastTarget = false;
    // A filled image shows a share of itself set by fillAmount, so the stretched rectangle keeps
    // its size and the bar starts out empty at 0.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    auto* bar = go->AddComponent<ProgressBar>();
    bar->fill = fill;
    bar->type = ProgressBar::Type::Filled;
    bar->text = UiKit::Caption(scene, &go->transform(), "Caption", "FULL", size.y * 0.8f, UiKit::Ink,
                               TextAnchor::MiddleCenter, /*bold=*/true);
    return bar;
}

} // namespace

void ConfigureTubesWorld(Scene& scene, const SceneData& data) {
    const RopesData& r = data.ropes;
    RopeWorldSettings settings;
    settings.substeps = r.substeps;
    settings.damping = r.damping;
    settings.particleRadius = r.particleRadius;
    settings.position = r.position;
    // With no layers listed, the mask that RopeWorldSettings starts with stays in force.
    if (!r.colliderLayers.empty()) settings.colliderLayers = LayerMask(r.colliderLayers);
    RopeWorld::For(scene).Configure(settings);

    // Pieces fall through pick boxes, buy boxes, the shredder and the pins.
    const int piece = LayerOr(r.pieceLayer, 0);
    // Layer 0 means the piece layer is unset or unknown, or really is layer 0. Going on would
    // switch off collisions for everything on that layer, not just for pieces.
    if (piece == 0) return;
    // A copy, since the other layer names are appended to it and the scene data must stay as it
    // is.
    std::vector<std::string> through = data.levelController.selectablesLayer;
    for (const auto* list : {&data.levelController.buyableLayer, &data.levelController.moveablesLayer})
        through.insert(through.end(), list->begin(), list->end());
    if (!r.shredderLayer.empty()) through.push_back(r.shredderLayer);
    // Names that resolve to no layer or to layer 0 are skipped, so pieces keep colliding with
    // objects on layer 0.
    for (const std::string& name : through)
        if (const int layer = Layers::NameToLayer(name); layer > 0)
            Physics::IgnoreLayerCollision(piece, layer);
}

void BuildTubes(Scene& scene, TubesMachine& machine, const LineData& line, const SceneData& data) {
    const TubesData& t = line.tubes;
    // The machine is left untouched: no extruders, shredder, saw or pins are assigned.
    if (!t.present) return;
    Transform& station = machine.transform();
    const int pieceLayer = LayerOr(data.ropes.pieceLayer, 0);
    const int shredderLayer = LayerOr(data.ropes.shredderLayer, 0);
    const std::vector<std::string>& moveables = data.levelController.moveablesLayer;
    // Pins go on the first of the moveable layers. ConfigureTubesWorld excludes all of those for
    // pieces, so pieces fall past the pins.
    const int pinLayer = moveables.empty() ? 0 : LayerOr(moveables.front(), 0);

    // The glow is 15% of the jelly's own colour: a channel of 0.8 emits 0.12.
    auto jelly = Paint("Jelly", t.jellyColor, t.jellyColor * 0.15f);
    auto nozzle = Paint("Nozzle", t.nozzleColor, t.nozzleEmission);
    auto metal = Paint("Metal", {0.62f, 0.66f, 0.74f, 1.f});
    auto dark = Paint("Shredder", {0.25f, 0.27f, 0.33f, 1.f});
    auto cutLine = std::make_shared<Material>("Cut line");
    cutLine->color = t.cutLineColor;
    cutLine->unlit = true;

    // One list for the whole machine. Each tube below is assigned the same templates, and through
    // them the same meshes and the one jelly material.
    std::vector<Template> pieces;
    for (const PieceData& p : t.pieces)
        pieces.push_back(PieceTemplate(p, jelly, pieceLayer));

    // The bar the nozzles hang from.
    if (!t.extruders.empty()) {
        // The start values lie outside any sensible position, so the first extruder replaces both.
        // They would give a nonsense bar for an empty list, hence the check above.
        float lo = 1e9f, hi = -1e9f;
        for (const ExtruderData& e : t.extruders)
            lo = std::min(lo, e.position.x), hi = std::max(hi, e.position.x);
        const ExtruderData& first = t.extruders.front();
        // Spans all nozzles but takes height and depth from the first, so it fits when the
        // extruders stand in one row. With nozzles at x = -1 and x = 1 it is centred at 0 and 2.4
        // long, 0.2 past each end. The extra 0.04 is half the bar's thickness, which sets it right
        // on top of the nozzle.
        GameObject* bar = scene.CreateObject("Nozzle Bar", &station);
        bar->transform().SetLocalPosition(
            {(lo + hi) * 0.5f, first.position.y + t.nozzleSize.y * 0.5f + 0.04f, first.position.z});
        Look(*bar, ProceduralMesh::RoundedBox({hi - lo + 0.4f, 0.08f, 0.2f}, 0.03f), metal);
    }

    for (size_t i = 0; i < t.extruders.size(); ++i) {
        const ExtruderData& e = t.extruders[i];
        GameObject* go = scene.CreateObject("TubeExtruder " + std::to_string(i), &station);
        go->transform().SetLocalPosition(e.position);
        auto* extruder = go->AddComponent<TubeExtruder>();
        extruder->meshRenderer = Look(*go, ProceduralMesh::RoundedBox(t.nozzleSize, 0.03f), nozzle);
        extruder->speed = e.speed;
        extruder->maxLength = e.maxLength;

        GameObject* tubeGo = scene.CreateObject("Tube", &go->transform());
        // The nozzle's lower face in world space, unlike the local positions used around it. The
        // station must already stand in its final place, or the rope would start somewhere else.
        const glm::vec3 top = go->transform().Position() - glm::vec3(0, t.nozzleSize.y * 0.5f, 0);
        tubeGo->AddComponent<MeshRenderer>()->SetSharedMaterial(jelly); // the rope draws its tube here
        auto* rope = tubeGo->AddComponent<Rope>();
        rope->cursorSpacing = t.spacing;
        rope->meshSettings.radius = t.radius;
        // One particle per spacing plus one for the far end: a length of 1 at a spacing of 0.1
        // gives 11. A very short tube would round to 1, so the minimum of 2 keeps at least one
        // segment. The spacing must not be zero.
        const int particles = std::max(2, int(std::lround(e.initialLength / t.spacing)) + 1);
        rope->SetStraight(top, top - glm::vec3(0, e.initialLength, 0), particles);
        // Holds the rope's first particle at the nozzle, so the tube hangs from it; this comes
        // after SetStraight has laid the particles out.
        rope->PinTo(0, go->transform());
        auto* cutter = tubeGo->AddComponent<RopeSweepCut>();
        // Set per extruder from the data, so tubes of one machine can differ in where cutting may
        // begin.
        cutter->minElementIndex = e.minElementIndex;
        cutter->cutLineMaterial = cutLine;
        auto* tube = tubeGo->AddComponent<Tube>();
        tube->rope = rope;
        tube->ropeSweepCut = cutter;
        tube->piecesPrefabs = pieces;
        // Links both ways of reaching a tube: the machine knows its extruders, and each extruder
        // its current tube.
        extruder->currentTube = tube;
        machine.tubeExtruders.push_back(extruder);
    }

    // The view sits on the bar's own object and holds the machine, so the bar can follow the
    // machine without the machine knowing about it.
    ProgressBar* fillBar = BuildFillBar(scene, station, t.fillBarPosition);
    auto* fillView = fillBar->gameObject()->AddComponent<StationFillBar>();
    fillView->machine = &machine;
    fillView->bar = fillBar;

    const ShredderData& s = t.shredder;
    GameObject* shredderGo = scene.CreateObject("Shredder", &station);
    shredderGo->transform().SetLocalPosition(s.position);
    auto* shredder = shredderGo->AddComponent<Shredder>();
    shredder->gearsSpeed = s.gearsSpeed;
    for (const GearData& g : s.gears) {
        Transform* gear = Spinner(scene, shredderGo->transform(), "Gear", g.position,
                                  ProceduralMesh::Gear(g.radius, g.radius * 0.8f, 10, 0.12f), metal);
        // Tag, layer and collider go on the turning parent that Spinner returns, not on its tilted
        // child with the mesh.
        gear->gameObject()->SetTag("Shredder");
        gear->gameObject()->SetLayer(shredderLayer);
        // A sphere stands in for the toothed shape. Its radius lies between the two given to the
        // mesh: for a gear of 0.5 those are 0.5 and 0.4, and the sphere gets 0.45.
        gear->gameObject()->AddComponent<SphereCollider>()->SetRadius(g.radius * 0.9f);
        shredder->gears.push_back(gear);
    }
    // These boxes get a collider but no mesh, so they do not show; the destroyer boxes below also
    // get a visible body of the same size.
    for (const Bounds& b : s.shredderColliders)
        TaggedBox(scene, shredderGo->transform(), b, "Shredder", shredderLayer);
    for (const Bounds& b : s.destroyerColliders) {
        BoxCollider* box = TaggedBox(scene, shredderGo->transform(), b, "Destroyer", shredderLayer);
        Look(*box->gameObject(), ProceduralMesh::RoundedBox(b.Size(), 0.02f), dark);
    }
    machine.shredder = shredder;

    const AutoSawData& a = t.autoSaw;
    GameObject* sawGo = scene.CreateObject("AutoSaw", &station);
    sawGo->transform().SetLocalPosition(a.position);
    auto* autoSaw = sawGo->AddComponent<AutoSaw>();
    autoSaw->tubesMachine = &machine;
    autoSaw->moveSpeed = a.moveSpeed;
    // The points are children of the AutoSaw object and siblings of the blade, so moving the blade
    // along them does not shift the points themselves.
    for (size_t i = 0; i < a.points.size(); ++i) {
        GameObject* p = scene.CreateObject("Point " + std::to_string(i), &sawGo->transform());
        p->transform().SetLocalPosition(a.points[i]);
        autoSaw->points.push_back(&p->transform());
    }
    GameObject* blade = scene.CreateObject("Saw", &sawGo->transform());
    // Starts at the first point, or at the AutoSaw's origin when the data lists none.
    blade->transform().SetLocalPosition(a.points.empty() ? glm::vec3(0.f) : a.points.front());
    auto* saw = blade->AddComponent<Saw>();
    saw->spinSpeed = a.spinSpeed;
    // The blade object carries the position and this pivot the spin, so travelling and turning do
    // not interfere.
    saw->pivot = Spinner(scene, blade->transform(), "Blade", glm::vec3(0.f),
                         ProceduralMesh::Gear(a.radius, a.radius * 0.75f, 16, 0.02f), metal);
    autoSaw->saw = saw;
    machine.autoSaw = autoSaw;

    for (size_t i = 0; i < t.pins.size(); ++i) {
        const PinData& p = t.pins[i];
        GameObject* go = scene.CreateObject("Pin " + std::to_string(i), &station);
        go->SetLayer(pinLayer);
        go->transform().SetLocalPosition(p.position);
        go->transform().SetLocalEulerAngles(p.eulerAngles);
        go->AddComponent<BoxCollider>()->SetSize(p.size);
        // Rounds by 45% of the shorter of width and height, which makes the ends nearly
        // semicircular: a pin 0.2 thick gets 0.09. Depth is not considered, so the radius suits
        // pins at least as deep as they are thick.
        Look(*go, ProceduralMesh::RoundedBox(p.size, std::min(p.size.x, p.size.y) * 0.45f), nozzle);
        auto* pin = go->AddComponent<Pin>();
        // The pull-out point and threshold are passed on unchanged, the point being in the pin's
        // local space by its name in the data, so p.eulerAngles does not need to be applied here.
        pin->pulloutLocalPoint = p.pulloutLocalPoint;
        pin->pulloutThreshold = p.pulloutThreshold;
        machine.pins.push_back(pin);
    }
}
