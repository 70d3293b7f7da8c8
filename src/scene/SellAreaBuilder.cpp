/*
 * Assembles a line's sell area from primitive meshes and supplies the templates that its
 * characters and score texts are made from. BuildSellArea creates the registers first, because the
 * workers' and the customers' controllers are both handed the same CashRegisters component, and
 * stores all three on the SellArea at the end. No character is created here: the controllers
 * receive templates whose callback runs BuildFigure on a given root. BuildFigure hangs the limbs
 * and head from pivots and gives one Animator to both the PoseRig and the Character, so the pose
 * and the behaviour follow the same state.
 */
#include "scene/SellAreaBuilder.h"

#include "core/ProductionLine.h"
#include "platform/anim/Animator.h"
#include "platform/anim/PoseRig.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/SceneData.h"
#include "sell/CashRegister.h"
#include "sell/Costumer.h"
#include "sell/SellArea.h"
#include "sell/Worker.h"
#include "ui/widgets/ScoreText.h"
#include "ui/widgets/ScoreTextSpawner.h"

#include <memory>

namespace {

// Each call makes a new Material, so parts share one only when the caller passes the same pointer
// around.
std::shared_ptr<Material> Paint(const std::string& name, glm::vec4 color, float smoothness = 0.5f) {
    auto m = std::make_shared<Material>(name);
    m->color = color;
    m->smoothness = smoothness;
    return m;
}

// Without a mesh the object is a bare transform, used for pivots and marker points, and a material
// passed without a mesh is dropped. The position is local to the parent.
GameObject* Part(Scene& scene, Transform& parent, const char* name, glm::vec3 position,
                 std::shared_ptr<const Mesh> mesh = nullptr, std::shared_ptr<Material> material = nullptr) {
    GameObject* go = scene.CreateObject(name, &parent);
    go->transform().SetLocalPosition(position);
    if (mesh) {
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(std::move(mesh));
        r->SetSharedMaterial(std::move(material));
    }
    return go;
}

// Small details on or inside a larger part: their shadow would fall on that part, and each shape
// that casts costs the shadow map a draw call of its own.
void NoShadow(GameObject* part) {
    // A part without a renderer is let through unchanged.
    if (auto* r = part->GetComponent<MeshRenderer>()) r->castShadows = false;
}

// Shared by every figure of one look, so a crowd draws as a few instanced batches.
struct Paints {
    // The hat material is made even for a look without a hat; BuildFigure is what checks hasHat.
    std::shared_ptr<Material> body, head, limbs, hat, eyes;
    explicit Paints(const CharacterLookData& look)
        : body(Paint(look.name + ".Body", look.body)), head(Paint(look.name + ".Head", look.head, 0.3f)),
          limbs(Paint(look.name + ".Limbs", look.limbs, 0.3f)), hat(Paint(look.name + ".Hat", look.hat)),
          eyes(Paint(look.name + ".Eyes", {0.12f, 0.1f, 0.16f, 1}, 0.8f)) {}
};

// The figure stands on its root's origin facing +z, about 1.6 units tall at scale 1. Limbs hang from
// pivots at the hips and shoulders so the rig swings them from there.
void BuildFigure(GameObject& root, Character& c, const CharacterLookData& look, const Paints& paints,
                 const char* initialState) {
    Scene& scene = root.scene();
    GameObject* model = Part(scene, root.transform(), "Model", glm::vec3(0));
    // The scale sits on Model and not on the root, so it reaches the limbs but not what hangs
    // directly from the root. That is why the Hands offset is multiplied by look.scale by hand,
    // while SpeedPS keeps its offset at any scale.
    model->transform().SetLocalScale(glm::vec3(look.scale));
    Transform& m = model->transform();

    auto* rig = root.AddComponent<PoseRig>();
    // The hip is at 0.5 and the leg's capsule, 0.52 long, is centred 0.24 below it, so the foot
    // ends at 0.5 - 0.24 - 0.26 = 0, on the ground. Changing one of these numbers alone sinks or
    // lifts the figure.
    rig->leftLeg = &Part(scene, m, "LeftLeg", {-0.11f, 0.5f, 0})->transform();
    rig->rightLeg = &Part(scene, m, "RightLeg", {0.11f, 0.5f, 0})->transform();
    for (Transform* leg : {rig->leftLeg, rig->rightLeg})
        Part(scene, *leg, "Leg", {0, -0.24f, 0}, ProceduralMesh::Capsule(0.085f, 0.52f), paints.limbs);
    // The body has no separate pivot: the rig gets the mesh object itself. The neck and arms are
    // its siblings under Model, so moving the body does not by itself carry them along.
    rig->body = &Part(scene, m, "Body", {0, 0.84f, 0}, ProceduralMesh::Capsule(0.24f, 0.74f), paints.body)
                     ->transform();
    // The rig's head is this neck pivot, so head, eyes and hat turn as one. The top of the head is
    // at 1.18 + 0.2 + 0.21 = 1.59 before scaling.
    rig->head = &Part(scene, m, "Neck", {0, 1.18f, 0})->transform();
    Part(scene, *rig->head, "Head", {0, 0.2f, 0}, ProceduralMesh::Sphere(0.21f), paints.head);
    // The eye centres lie about 0.2 from the head's centre, just inside its 0.21 radius, so
    // roughly the front half of each small sphere shows.
    for (float x : {-0.075f, 0.075f})
        NoShadow(Part(scene, *rig->head, "Eye", {x, 0.24f, 0.18f}, ProceduralMesh::Sphere(0.035f, 8),
                      paints.eyes));
    if (look.hasHat)
        Part(scene, *rig->head, "Hat", {0, 0.38f, 0.02f}, ProceduralMesh::Cylinder(0.19f, 0.1f), paints.hat);
    rig->leftArm = &Part(scene, m, "LeftArm", {-0.31f, 1.06f, 0})->transform();
    rig->rightArm = &Part(scene, m, "RightArm", {0.31f, 1.06f, 0})->transform();
    for (Transform* arm : {rig->leftArm, rig->rightArm})
        Part(scene, *arm, "Arm", {0, -0.21f, 0}, ProceduralMesh::Capsule(0.07f, 0.48f), paints.limbs);
    // Keys are state names; Walk and Idle, the initial states passed in below, must stay among
    // them. Fields left out of a pose keep their defaults. Both carrying poses use the same
    // armRaise, so a load stays at one height when the figure stops or sets off.
    rig->poses = {
        {"Idle", {.breathe = 0.03f}},
        {"Walk", {.legSwing = 32, .armSwing = 28, .bob = 0.04f, .cadence = 1.8f}},
        {"Carry", {.legSwing = 30, .armSwing = 4, .armRaise = 75, .bob = 0.04f, .cadence = 1.8f}},
        {"CarryIdle", {.armRaise = 75, .breathe = 0.02f}},
    };

    auto* animator = root.AddComponent<Animator>();
    animator->initialState = initialState;
    rig->animator = animator;
    c.animator = animator;
    // Where the arms meet when held forward.
    c.handsPosition =
        &Part(scene, root.transform(), "Hands", glm::vec3(0, 0.86f, 0.42f) * look.scale)->transform();

    // A puff trail at the feet while sped up.
    GameObject* trail = Part(scene, root.transform(), "SpeedPS", {0, 0.1f, -0.2f});
    auto* ps = trail->AddComponent<ParticleSystem>();
    // Creating a figure must not start its trail; it waits to be played through c.speedPs.
    ps->playOnAwake = false;
    ps->looping = true;
    ps->duration = 1;
    // At 30 puffs a second, each living at most 0.5 seconds, about 15 are alive at once, so the
    // cap leaves headroom. Raise it along with the rate or the lifetime.
    ps->maxParticles = 24;
    // In world space the puffs stay where they were emitted while the figure runs on; in local
    // space they would travel with it.
    ps->simulationSpace = SimulationSpace::World;
    ps->startLifetime = {0.3f, 0.5f};
    ps->startSpeed = {0.2f, 0.6f};
    ps->startSize = {0.12f, 0.2f};
    ps->startColor = ColorRange({1, 1, 1, 0.8f}, {0.9f, 0.95f, 1, 0.5f});
    ps->emission.rateOverTime = 30;
    ps->shape.type = EmitterShapeType::Sphere;
    ps->shape.radius = 0.1f;
    ps->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.3f}};
    ps->alphaOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.f}};
    c.speedPs = ps;

    c.speed = look.speed;
    c.speedUpMultiplier = look.speedUpMultiplier;
    c.closestDistance = look.closestDistance;
}

// C has to derive from Character, since BuildFigure takes it as one. The callback outlives this
// call, so it holds its own copy of look and a share of the paints. initialState is kept as a bare
// pointer and must outlive the template, as the string literals passed below do.
template <class C>
Template FigureTemplate(const char* kind, const CharacterLookData& look, const char* initialState) {
    // Made once, outside the callback: inside it, each figure would get materials of its own and
    // the batches would fall apart.
    auto paints = std::make_shared<Paints>(look);
    return {std::string(kind) + " " + look.name, [look, paints, initialState](GameObject& root) {
                auto* c = root.AddComponent<C>();
                BuildFigure(root, *c, look, *paints, initialState);
            }};
}

// Everything hangs from the register's object, so the counter, the till and both standing points
// turn together with d.eulerAngles. The materials come from the caller so that all registers of an
// area share them.
CashRegister* BuildRegister(Scene& scene, Transform& parent, const CashRegisterData& d,
                            const std::shared_ptr<Material>& counter, const std::shared_ptr<Material>& till,
                            const std::shared_ptr<Material>& screen) {
    GameObject* go = Part(scene, parent, "CashRegister", d.position);
    go->transform().SetLocalEulerAngles(d.eulerAngles);
    auto* r = go->AddComponent<CashRegister>();
    Part(scene, go->transform(), "Counter", {0, 0.3f, 0},
         ProceduralMesh::RoundedBox({1.0f, 0.6f, 0.5f}, 0.1f), counter);
    // The till's centre at 0.72 less half its height, 0.12, gives 0.6, which is the counter's top
    // (0.3 + 0.3), so the till rests on it.
    GameObject* box = Part(scene, go->transform(), "Till", {0.25f, 0.72f, 0.05f},
                           ProceduralMesh::RoundedBox({0.36f, 0.24f, 0.3f}, 0.05f), till);
    // A child of the till, so its offset counts from the till's centre: the screen's centre is
    // 0.72 + 0.16 = 0.88 above the register's origin.
    GameObject* display = Part(scene, box->transform(), "Screen", {0, 0.16f, -0.04f},
                               ProceduralMesh::RoundedBox({0.28f, 0.14f, 0.04f}, 0.015f), screen);
    display->transform().SetLocalEulerAngles({-25, 0, 0});
    NoShadow(box);
    NoShadow(display);
    r->WorkerPosition = &Part(scene, go->transform(), "WorkerPosition", d.workerPosition)->transform();
    r->CostumerPosition = &Part(scene, go->transform(), "CostumerPosition", d.costumerPosition)->transform();
    return r;
}

} // namespace

// Each call makes a fresh set of paints, so figures share materials only within one returned
// template.
Template WorkerTemplate(const CharacterLookData& look) {
    return FigureTemplate<Worker>("Worker", look, "Walk");
}

Template CostumerTemplate(const CharacterLookData& look) {
    return FigureTemplate<Costumer>("Costumer", look, "Idle");
}

void BuildSellArea(Scene& scene, SellArea& sellArea, ProductionLine& line, const LineData& data,
                   const SceneData& sceneData) {
    const SellAreaPartsData& parts = data.sellParts;
    // Leaves the three SellArea pointers as they were before the call.
    if (!parts.present) return;
    Transform& area = sellArea.transform();

    auto* registers = Part(scene, area, "CashRegisters", glm::vec3(0))->AddComponent<CashRegisters>();
    auto counter = Paint("Counter", {0.98f, 0.78f, 0.55f, 1}, 0.35f);
    auto till = Paint("Till", {0.45f, 0.5f, 0.62f, 1}, 0.6f);
    auto screen = Paint("TillScreen", {0.55f, 0.95f, 0.8f, 1}, 0.9f);
    screen->emissionColor = {0.2f, 0.45f, 0.35f, 1};
    // Keeps the data's order, so an index into cashRegisters matches the same index in
    // parts.registers.
    for (const CashRegisterData& d : parts.registers)
        registers->cashRegisters.push_back(
            BuildRegister(scene, registers->transform(), d, counter, till, screen));

    auto* workers = Part(scene, area, "Workers", glm::vec3(0))->AddComponent<WorkersController>();
    workers->ProductionLine = &line;
    workers->Container = line.container();
    workers->CashRegisters = registers;
    workers->spawnPoint = &Part(scene, area, "WorkersSpawnPoint", parts.workersSpawnPoint)->transform();
    workers->spawnPointRadius = parts.workersSpawnPointRadius;
    // The indices are used without a range check: they must refer to the same characters list, in
    // the same order, that ReadSellAreaParts searched. An index listed twice adds two templates.
    for (int i : parts.workerTemplates)
        workers->workerPrefabs.push_back(WorkerTemplate(sceneData.characters[static_cast<size_t>(i)]));

    auto* costumers = Part(scene, area, "Costumers", glm::vec3(0))->AddComponent<CostumersController>();
    costumers->ProductionLine = &line;
    costumers->CashRegisters = registers;
    costumers->startPoint = &Part(scene, area, "CostumersStartPoint", parts.costumersStartPoint)->transform();
    costumers->FinishPoint =
        &Part(scene, area, "CostumersFinishPoint", parts.costumersFinishPoint)->transform();
    for (int i : parts.costumerTemplates)
        costumers->costumerPrefabs.push_back(CostumerTemplate(sceneData.characters[static_cast<size_t>(i)]));

    sellArea.cashRegisters = registers;
    sellArea.workersController = workers;
    sellArea.costumersController = costumers;
}

void BuildScoreTexts(Scene& scene) {
    auto* spawner = scene.CreateObject("ScoreTexts")->AddComponent<ScoreTextSpawner>();
    spawner->defaultColor = {1, 0.84f, 0.2f, 1};
    // The callback captures nothing and takes the scene from the root it is given. The Text sits
    // on a child label, and st->text is the link by which the ScoreText on the root reaches it.
    spawner->scoreTextWorldPrefab = {"ScoreText", [](GameObject& root) {
                                         auto* st = root.AddComponent<ScoreText>();
                                         GameObject* label =
                                             root.scene().CreateObject("Label", &root.transform());
                                         label->AddComponent<RectTransform>()->SetSizeDelta({3, 0.8f});
                                         Text* text = label->AddComponent<Text>();
                                         text->fontSize = 0.55f;
                                         text->bold = true;
                                         // Keeps a score on one line even when it is wider than
                                         // the label's 3 units.
                                         text->wrap = false;
                                         text->alignment = TextAnchor::MiddleCenter;
                                         st->text = text;
                                     }};
}
