/*
 * Turns the parsed line and vault data into scene objects whose components are wired to each other
 * by plain pointers. BuildConveyorAndContainer makes the conveyor first and then the container's
 * parts; the line's container has to exist by then, since its parts are skipped without it and the
 * conveyor hangs under the main one when it is set. BuildMoneyVault has to run after the HUD is
 * built, because it finds the gold counter's coin there by name. Small helpers supply the
 * materials, solid boxes, triggers and particle systems that the builders use.
 */
#include "scene/ContainerBuilder.h"

#include "container/AutoBaker.h"
#include "container/Container.h"
#include "container/ContainerCounters.h"
#include "container/Conveyor.h"
#include "core/ProductionLine.h"
#include "economy/MoneyVault.h"
#include "input/LookAsCamera.h"
#include "platform/anim/Wobble.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/HudBuilder.h"
#include "scene/SceneData.h"
#include "scene/UiKit.h"
#include "station/Backpack.h"
#include "station/BackpackItem.h"
#include "station/Sellable.h"
#include "ui/widgets/AttractableParticleUI.h"
#include "ui/widgets/AttractableParticlesSystemUI.h"
#include "ui/widgets/MoneyVaultView.h"
#include "ui/widgets/UI.h"
#include "ui/windows/HUD.h"

#include <algorithm>
#include <memory>

namespace {

// Each call makes a new material, so parts share one only when the caller passes the same pointer
// on, as the belt frame and the rails do.
std::shared_ptr<Material> Paint(const char* name, glm::vec4 color, float smoothness = 0.4f) {
    auto m = std::make_shared<Material>(name);
    m->color = color;
    m->smoothness = smoothness;
    return m;
}

// Corner radius as a share of the thinnest side: a 2 x 0.1 x 0.5 box with share 0.3 gets 0.03.
// Keep the share below 0.5, or the two rounded edges of the thinnest side would meet.
float Round(const glm::vec3& size, float share) {
    return std::min({size.x, size.y, size.z}) * share;
}

// A solid, drawn box on the "Default" layer: belts, rails, the bin's floor and walls.
GameObject* SolidBox(Scene& scene, Transform& parent, const char* name, const Bounds& box,
                     std::shared_ptr<Material> material) {
    // The object itself sits at the box's centre, so collider and mesh need no offset. With a null
    // material only the collider is made, and the caller adds its own renderer.
    GameObject* go = scene.CreateObject(name, &parent);
    go->transform().SetLocalPosition(box.center);
    go->AddComponent<BoxCollider>()->SetSize(box.Size());
    if (material) {
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(ProceduralMesh::RoundedBox(box.Size(), Round(box.Size(), 0.3f)));
        r->SetSharedMaterial(std::move(material));
    }
    return go;
}

// Unlike SolidBox, the offset goes into the collider and the object stays where it is. That lets
// one object carry several triggers, as the intake does.
BoxCollider* Trigger(GameObject& go, const Bounds& box) {
    auto* c = go.AddComponent<BoxCollider>();
    c->SetCenter(box.center);
    c->SetSize(box.Size());
    c->SetIsTrigger(true);
    return c;
}

// The belt: a frame (sub-mesh 0) and the belt surface on top (sub-mesh 1, the scrolling texture).
std::shared_ptr<const Mesh> BeltMesh(const glm::vec3& size) {
    MeshData d = ProceduralMesh::MakeRoundedBox(size, Round(size, 0.3f), 2);
    // Both sizes must be taken before the top plane is appended: they mark where its indices and
    // its vertices begin.
    const uint32_t frameIndices = static_cast<uint32_t>(d.indices.size());
    const uint32_t base = static_cast<uint32_t>(d.positions.size());
    // The plane is a little smaller than the frame, so a rim stays visible: a belt 2 long and 0.5
    // wide gets a surface of 1.92 x 0.4.
    const MeshData top = ProceduralMesh::MakePlane({size.x * 0.96f, size.z * 0.8f}, 1);
    // The surface is lifted 0.004 above the frame's top, as two faces at the same height would
    // flicker. The texture coordinates are swapped, and v is scaled by twice the length, so the
    // stripes keep their density on a longer belt.
    for (size_t i = 0; i < top.positions.size(); ++i) {
        d.positions.push_back(top.positions[i] + glm::vec3(0, size.y * 0.5f + 0.004f, 0));
        d.normals.push_back(top.normals[i]);
        // The stripes run across the belt: v along its length.
        d.uvs.push_back(top.uvs.empty() ? glm::vec2(0)
                                        : glm::vec2(top.uvs[i].y, top.uvs[i].x * size.x * 2.f));
    }
    // Vertex colours must stay as many as the positions. If the frame has them, the plane's
    // vertices get white; if not, the list stays empty.
    if (!d.colors.empty())
        for (size_t i = 0; i < top.positions.size(); ++i)
            d.colors.push_back(glm::vec4(1));
    // The plane's indices count from its own first vertex. With 100 frame vertices, its index 3
    // becomes 103.
    for (uint32_t i : top.indices)
        d.indices.push_back(base + i);
    // Each range is a start and a count: 300 frame indices and 6 for the plane give {0, 300} and
    // {300, 6}.
    d.subMeshes = {{0, frameIndices}, {frameIndices, static_cast<uint32_t>(d.indices.size()) - frameIndices}};
    return std::make_shared<Mesh>(std::move(d), "Belt");
}

void BuildConveyor(Scene& scene, ProductionLine& line, const ConveyorData& data) {
    Transform& parent = line.main.container ? line.main.container->transform() : line.transform();
    GameObject* go = scene.CreateObject("Conveyor", &parent);
    auto* conveyor = go->AddComponent<Conveyor>();
    conveyor->speed = data.speed;
    conveyor->transitSeconds = data.transitSeconds;
    conveyor->maxPiecesInTransit = data.maxPiecesInTransit;
    conveyor->transitRate = data.transitRate;

    auto frame = Paint("ConveyorFrame", {0.42f, 0.45f, 0.52f, 1}, 0.2f);
    auto belt = Paint("ConveyorBelt", {0.3f, 0.32f, 0.38f, 1}, 0.15f);
    belt->texture = TextureKind::Stripes;
    belt->textureStrength = 0.35f;
    // The null material keeps SolidBox from adding a one-material renderer; the belt gets its own
    // below.
    GameObject* beltGo = SolidBox(scene, go->transform(), "Belt", data.belt, nullptr);
    auto* renderer = beltGo->AddComponent<MeshRenderer>();
    renderer->SetMesh(BeltMesh(data.belt.Size()));
    // The order must match BeltMesh's sub-meshes: frame first, belt surface second. Swapped, the
    // stripes would show on the frame.
    renderer->SetSharedMaterials({frame, belt});
    conveyor->renderer = renderer;
    for (const Bounds& rail : data.rails)
        SolidBox(scene, go->transform(), "Rail", rail, frame);

    // The wind trigger has an object of its own, so switching it off leaves the belt's collider
    // and mesh in place.
    GameObject* zoneGo = scene.CreateObject("WindZone", &go->transform());
    Trigger(*zoneGo, data.windZone);
    auto* zone = zoneGo->AddComponent<WindZone>();
    zone->force = data.force;
    zoneGo->SetActive(false); // the field exists only while the line runs
    conveyor->windZone = zone;
    line.conveyor = conveyor;
}

// The game's product: a jelly block that backpacks and hands carry.
Template JellyTemplate(const SellableData& data) {
    // Material and mesh are made once here and captured by the lambda, so the pieces made from one
    // template share them. The capture also copies the sellable's data, so the template may
    // outlive the level data it was built from.
    auto material = Paint("Jelly", data.color, 0.7f);
    std::shared_ptr<const Mesh> mesh = ProceduralMesh::RoundedBox(data.size, Round(data.size, 0.35f));
    return Template{"Jelly", [=](GameObject& root) {
                        auto* r = root.AddComponent<MeshRenderer>();
                        r->SetMesh(mesh);
                        r->SetSharedMaterial(material);
                        auto* item = root.AddComponent<BackpackItem>();
                        item->id = data.id;
                        root.AddComponent<Jelly>()->BackpackItem = item;
                        root.AddComponent<Wobble>(); // jiggles as it lands in a slot or a hand stops
                    }};
}

// y is the offset from the card's centre. Rows 0.3 high at 0.17 and -0.17 span 0.02 to 0.32 and
// -0.32 to -0.02, so they neither overlap nor leave the card, which is 0.8 high.
Text* Counter(Scene& scene, Transform& card, const char* name, float y) {
    RectTransform* rt = UiKit::Rect(scene, &card, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {1.5f, 0.3f});
    return UiKit::Caption(rt, "0 / 0", 0.26f, UiKit::White, TextAnchor::MiddleCenter, /*bold=*/true);
}

void BuildPanel(Scene& scene, Container& container, const glm::vec3& position) {
    GameObject* go = scene.CreateObject("ContainerInfoPanel", &container.transform());
    go->transform().SetLocalPosition(position);
    go->AddComponent<LookAsCamera>();
    go->AddComponent<RectTransform>()->SetSizeDelta({1.7f, 0.8f});
    auto* card = go->AddComponent<Image>();
    card->sprite = Sprite::RoundedRect(0.2f);
    card->color = {0.24f, 0.2f, 0.32f, 0.85f};
    // The card is only for reading, so it must not catch pointer hits meant for what lies behind
    // it.
    card->raycastTarget = false;
    auto* counters = go->AddComponent<ContainerCounters>();
    counters->container = &container;
    counters->piecesText = Counter(scene, go->transform(), "Pieces", 0.17f);
    counters->sellablesText = Counter(scene, go->transform(), "Sellables", -0.17f);
}

// One set-up for two uses: a looping stream at a steady rate, or a short burst with the rate at 0.
// Neither starts by itself; whoever holds the pointer has to play it. Particles live in world
// space, so those already emitted don't follow the emitter when it moves.
ParticleSystem* Puffs(GameObject& go, bool looping, glm::vec4 color) {
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->looping = looping;
    ps->playOnAwake = false;
    ps->duration = looping ? 1.f : 0.4f;
    ps->simulationSpace = SimulationSpace::World;
    ps->maxParticles = 64;
    ps->startLifetime = {0.25f, 0.45f};
    ps->startSpeed = {0.4f, 1.f};
    ps->startSize = {0.05f, 0.1f};
    ps->startColor = ColorRange{color, color};
    // At 40 per second and at most 0.45 seconds of life, about 18 looping particles are alive at
    // once, well under the limit of 64.
    ps->emission.rateOverTime = looping ? 40.f : 0.f;
    if (!looping) ps->emission.bursts = {Burst{0.f, 16, 1, 0.01f}};
    ps->shape.type = EmitterShapeType::Sphere;
    ps->shape.radius = 0.15f;
    ps->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.2f}};
    ps->alphaOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.f}};
    return ps;
}

void BuildAutoBaker(Scene& scene, Container& container, const AutoBakerData& data, glm::vec4 jelly) {
    GameObject* go = scene.CreateObject("AutoBaker", &container.transform());
    go->transform().SetLocalPosition(data.position);
    auto* baker = go->AddComponent<AutoBaker>();
    baker->container = &container;
    baker->delay = data.delay;
    GameObject* look = scene.CreateObject("Look", &go->transform());
    // Raised by half its height, so the baker's position marks its base: a body 1 high is centred
    // at 0.5 and spans 0 to 1.
    look->transform().SetLocalPosition({0, data.size.y * 0.5f, 0});
    auto* r = look->AddComponent<MeshRenderer>();
    r->SetMesh(ProceduralMesh::RoundedBox(data.size, Round(data.size, 0.25f)));
    r->SetSharedMaterial(Paint("AutoBaker", {0.98f, 0.62f, 0.36f, 1}));

    GameObject* suck = scene.CreateObject("SuckPoint", &go->transform());
    suck->transform().SetLocalPosition(data.suckPoint);
    baker->suckPoint = &suck->transform();
    baker->suckPs = Puffs(*suck, /*looping=*/true, jelly);
    GameObject* exit = scene.CreateObject("ExitPoint", &go->transform());
    exit->transform().SetLocalPosition(data.exitPoint);
    baker->exitPoint = &exit->transform();
    baker->exitPs = Puffs(*exit, /*looping=*/false, {1, 1, 1, 1});
    go->SetActive(false); // an upgrade shows it
    // The container keeps the pointer although the object is inactive, so the baker can be reached
    // and switched on later.
    container.autoBaker = baker;
}

void BuildContainerParts(Scene& scene, Container& container, const ContainerPartsData& data) {
    Transform& t = container.transform();
    auto bin = Paint("ContainerBin", {0.99f, 0.85f, 0.4f, 1});
    for (const Bounds& b : data.bin)
        SolidBox(scene, t, "Bin", b, bin);

    GameObject* intake = scene.CreateObject("Intake", &t);
    Trigger(*intake, data.intake);
    // Pieces fast enough to fly over the thin intake land in the bin: its inside catches them too.
    if (data.pile.Size().x > 0 && data.pile.Size().z > 0) Trigger(*intake, data.pile);
    // One ContainerTrigger serves both trigger boxes because they are on the same object. A pile
    // box without width or depth adds no trigger, yet is still handed to the container as its
    // pile.
    intake->AddComponent<ContainerTrigger>()->container = &container;
    container.pile.pileBox = data.pile;

    GameObject* pick = scene.CreateObject("PickPoint", &t);
    pick->transform().SetLocalPosition(data.pickPoint);
    container.PickPoint = &pick->transform();

    GameObject* holder = scene.CreateObject("Backpack", &t);
    holder->transform().SetLocalPosition(data.backpack.position);
    auto* backpack = holder->AddComponent<Backpack>();
    backpack->holder = &holder->transform();
    backpack->widthCount = data.backpack.widthCount;
    backpack->widthSpacing = data.backpack.widthSpacing;
    backpack->heightSpacing = data.backpack.heightSpacing;
    backpack->depthCount = data.backpack.depthCount;
    backpack->depthSpacing = data.backpack.depthSpacing;
    backpack->updatePositionsTime = data.backpack.updatePositionsTime;
    // The starting height comes from the first upgrade, so the upgrades must be filled in before
    // this runs. A row count of 0 is raised to 1; without upgrades the Backpack's own default
    // stays.
    if (!container.upgrades.empty())
        backpack->heightCount = std::max(container.upgrades.front().BackpackRowsCount, 1);
    container.backpack = backpack;

    // Templates are appended in the order of the data, so building the same container twice would
    // list them twice.
    for (const SellableData& s : data.sellables)
        container.sellablePrefabs.push_back(JellyTemplate(s));
    BuildPanel(scene, container, data.panel);
    // front() needs at least one sellable, which ReadContainerParts guarantees. The suction puffs
    // take that first jelly's colour.
    if (data.autoBaker) BuildAutoBaker(scene, container, *data.autoBaker, data.sellables.front().color);
}

} // namespace

void BuildConveyorAndContainer(Scene& scene, ProductionLine& line, const LineData& data) {
    Scene::BuildScope build(scene);
    if (data.conveyor) BuildConveyor(scene, line, *data.conveyor);
    if (Container* container = line.container(); data.containerParts && container)
        BuildContainerParts(scene, *container, *data.containerParts);
}

// The vault's gauge sits under the gold counter; the income counter in the top-left corner, small.
void BuildMoneyVault(Scene& scene, const SceneData& data, HUD& hud) {
    Scene::BuildScope build(scene);
    GameObject* go = scene.CreateObject("MoneyVault");
    auto* vault = go->AddComponent<MoneyVault>();
    vault->maxAmount = data.moneyVault.maxAmount;
    vault->reward = data.moneyVault.reward;

    Transform* window = &hud.transform();
    // The pill hangs from the window's top centre, so its offset is negative to go down. A radius
    // of 22 is half its height of 44, which gives round ends; the track inside does the same with
    // 11 and 22.
    Image* pill = UiKit::Shape(scene, window, "MoneyVault", {0.5f, 1}, {0.5f, 1},
                               {0, -(HudLayout::Top + HudLayout::Gold.y + 16)}, {300, 44}, UiKit::Card, 22);
    pill->raycastTarget = false;
    Image* track = UiKit::Shape(scene, &pill->transform(), "Track", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                {270, 22}, UiKit::Track, 11);
    track->raycastTarget = false;
    // The fill has exactly the track's size, so a fillAmount of 1 covers the track and 0.5 half of
    // it. It starts empty.
    Image* fill = UiKit::Shape(scene, &track->transform(), "Fill", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {270, 22}, UiKit::Gold, 11);
    fill->raycastTarget = false;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    auto* view = pill->gameObject()->AddComponent<MoneyVaultView>();
    view->fill = fill;
    view->vault = vault;

    // The vault's coin burst flies to the gold counter's coin.
    RectTransform* layer = UiKit::Stretch(scene, window, "FlyingCoins");
    auto* coins = layer->gameObject()->AddComponent<AttractableParticlesSystemUI>();
    coins->container = &layer->transform();
    // Only a "Coin" directly under a "Gold" that is a direct child of the window is found. If
    // either is renamed or nested deeper, the attractor is left unassigned without any message.
    for (Transform* child : window->Children())
        if (child->gameObject()->Name() == "Gold")
            for (Transform* icon : child->Children())
                if (icon->gameObject()->Name() == "Coin")
                    coins->attractor = icon->gameObject()->GetComponent<RectTransform>();
    coins->particlePrefab = {"Coin", [](GameObject& root) {
                                 root.AddComponent<RectTransform>()->SetSizeDelta({64, 64});
                                 Image* image = root.AddComponent<Image>();
                                 image->sprite = Sprite::Circle();
                                 image->color = UiKit::Gold;
                                 image->raycastTarget = false;
                                 root.AddComponent<AttractableParticleUI>();
                             }};
    // Inactive objects are searched too, so the UI is found even while it is hidden. If there is
    // none, the coin layer is still built but not registered.
    if (UI* ui = scene.FindObjectOfType<UI>(/*includeInactive=*/true))
        ui->AttractableParticlesSystemUI = coins;

    // Anchored at {0, 0}, the window's lower-left corner, so the positive margins push it inwards.
    RectTransform* incomeRect = UiKit::Rect(scene, window, "IncomeCounter", {0, 0}, {0, 0},
                                            {HudLayout::Margin, HudLayout::Margin}, {240, 90});
    Text* income = UiKit::Caption(incomeRect, "", 32, UiKit::Muted, TextAnchor::LowerLeft);
    incomeRect->gameObject()->AddComponent<IncomeCounter>()->incomeTextField = income;
}
