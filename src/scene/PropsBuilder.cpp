/*
 * Turns the parsed prop records into game objects with meshes, colliders and the components that
 * drive them. BuildProps goes through the lists kind by kind and hands saws, travellers and finish
 * ropes to a helper each, while turning platforms are built in place. Saws and travellers share
 * one layout: a holder object carries the component, and the part that moves and the path points
 * are separate children of that holder. Positions are set in the parent's space, and each path
 * must hold at least one point.
 */
#include "scene/PropsBuilder.h"

#include "input/LookAsCamera.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/rope/scene/Rope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/PropsData.h"
#include "scene/UiKit.h"
#include "tube/MovingProps.h"
#include "tube/Saw.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::shared_ptr<Material> Paint(const char* name, glm::vec4 color) {
    auto m = std::make_shared<Material>(name);
    m->color = color;
    m->smoothness = 0.6f;
    return m;
}

// Adds the renderer, so call it once per object. The mesh and material arrive by value and are
// moved on, which lets a caller keep its own copy of a shared material.
void Look(GameObject& go, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = go.AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
}

// Makes one empty object per point and returns the transforms in path order. The parent must be
// the holder and not the part that moves, or the points would travel along with it.
std::vector<Transform*> PathPoints(Scene& scene, Transform& parent, const std::vector<glm::vec3>& points) {
    std::vector<Transform*> out;
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* p = scene.CreateObject("Point " + std::to_string(i), &parent);
        p->transform().SetLocalPosition(points[i]);
        out.push_back(&p->transform());
    }
    return out;
}

// The blade spins about z in the view plane; its "Saw" sphere eats rope that touches it.
template <class SawType>
SawType* BuildSaw(Scene& scene, Transform& parent, const SawPropData& s, std::shared_ptr<Material> metal) {
    GameObject* go =
        scene.CreateObject(std::is_same_v<SawType, StaticSaw> ? "StaticSaw" : "MoveableSaw", &parent);
    auto* saw = go->AddComponent<SawType>();
    saw->spinSpeed = s.spinSpeed;
    GameObject* pivot = scene.CreateObject("Pivot", &go->transform());
    // Relies on at least one point, which ReadSaw provides: a static saw has exactly one, a
    // moveable saw starts at its first.
    pivot->transform().SetLocalPosition(s.points.front());
    pivot->SetTag("Saw");
    pivot->AddComponent<SphereCollider>()->SetRadius(s.radius);
    GameObject* look = scene.CreateObject("Look", &pivot->transform());
    // The tilt sits on a child of its own, so the pivot's rotation is left free of it.
    look->transform().SetLocalEulerAngles({90, 0, 0});
    Look(*look, ProceduralMesh::Gear(s.radius, s.radius * 0.75f, 16, 0.02f), std::move(metal));
    saw->pivot = &pivot->transform();
    return saw;
}

// A box that travels its points; with a tag it carries a collider on a kinematic body.
template <class Traveller>
void BuildTraveller(Scene& scene, Transform& parent, const char* name, const TravellerPropData& t) {
    GameObject* go = scene.CreateObject(name, &parent);
    GameObject* box = scene.CreateObject("Target", &go->transform());
    box->transform().SetLocalPosition(t.points.front());
    // Takes 0.3 of the shortest side, which stays below half of it, so opposite roundings cannot
    // meet: a 0.4 × 0.1 × 0.2 box is rounded by 0.03.
    const float round = std::min({t.size.x, t.size.y, t.size.z}) * 0.3f;
    Look(*box, ProceduralMesh::RoundedBox(t.size, round), Paint(name, t.color));
    if (!t.tag.empty()) {
        box->SetTag(t.tag);
        box->AddComponent<BoxCollider>()->SetSize(t.size);
        // Kinematic, so that forces and gravity do not push the box off the path its traveller
        // sets.
        box->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    auto* traveller = go->AddComponent<Traveller>();
    traveller->target = &box->transform();
    traveller->points = PathPoints(scene, go->transform(), t.points);
    traveller->moveSpeed = t.moveSpeed;
    traveller->delay = t.delay;
}

void BuildFinishRope(Scene& scene, Transform& parent, const FinishRopePropData& f) {
    GameObject* go = scene.CreateObject("FinishRope", &parent);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Paint("Finish rope", f.emptyColor));
    auto* finish = go->AddComponent<FinishRope>();
    auto* rope = go->AddComponent<Rope>();
    rope->meshSettings.radius = f.radius;
    // The rope is laid out from positions carried through the parent's transform, while the posts
    // below take the untransformed ones as local positions.
    const glm::vec3 from = parent.TransformPoint(f.from), to = parent.TransformPoint(f.to);
    // Spaces particles about 1.5 radii apart, plus one to close the last gap: length 1 with radius
    // 0.04 gives 16.67, rounded to 17, so 18 particles. At least three are used, so a free one
    // remains between the two pinned ends even when the posts are very close. The radius must be
    // above zero, as it divides here.
    const int particles = std::max(3, int(std::lround(glm::length(to - from) / (f.radius * 1.5f))) + 1);
    rope->SetStraight(from, to, particles);
    // Both ends hang from posts; the rope sags between them.
    for (const auto& [index, at] : {std::pair{0, f.from}, std::pair{particles - 1, f.to}}) {
        GameObject* post = scene.CreateObject("Post", &go->transform());
        post->transform().SetLocalPosition(at);
        rope->PinTo(index, post->transform());
    }
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->SetCenter(f.trigger.center);
    trigger->SetSize(f.trigger.Size());
    trigger->SetIsTrigger(true);
    finish->rope = rope;
    finish->meshRenderer = renderer;
    finish->emptyColor = f.emptyColor;
    finish->fullColor = f.fullColor;
    finish->maxCount = f.maxCount;

    constexpr glm::vec2 size{0.8f, 0.3f};
    GameObject* label = scene.CreateObject("Count", &go->transform());
    label->transform().SetLocalPosition(f.textPosition);
    label->AddComponent<LookAsCamera>();
    label->AddComponent<RectTransform>()->SetSizeDelta(size);
    // Starts at zero of the goal, such as "0/20" for a maxCount of 20, in text 0.24 high (0.8 of
    // the 0.3 label height).
    finish->text = UiKit::Caption(scene, &label->transform(), "Text", "0/" + std::to_string(f.maxCount),
                                  size.y * 0.8f, UiKit::Ink, TextAnchor::MiddleCenter, /*bold=*/true);
}

} // namespace

void BuildProps(Scene& scene, Transform& parent, const PropsData& props) {
    if (props.Empty()) return;
    // One material serves all saws of this call, so a change to it would show on each of them.
    auto metal = Paint("Saw", {0.7f, 0.72f, 0.78f, 1.f});
    for (const SawPropData& s : props.staticSaws)
        BuildSaw<StaticSaw>(scene, parent, s, metal);
    for (const SawPropData& s : props.moveableSaws) {
        auto* saw = BuildSaw<MoveableSaw>(scene, parent, s, metal);
        saw->moveSpeed = s.moveSpeed;
        // Hangs the points on the saw's holder rather than on its pivot, so the path stays still
        // while the pivot moves.
        saw->points = PathPoints(scene, saw->transform(), s.points);
    }
    for (const TravellerPropData& t : props.movers)
        BuildTraveller<Mover>(scene, parent, "Mover", t);
    for (const TravellerPropData& t : props.movingPlatforms)
        BuildTraveller<MovingPlatform>(scene, parent, "MovingPlatform", t);
    for (const RotatingPropData& r : props.rotatingPlatforms) {
        GameObject* go = scene.CreateObject("RotatingPlatform", &parent);
        go->transform().SetLocalPosition(r.position);
        go->transform().SetLocalEulerAngles(r.eulerAngles);
        go->AddComponent<BoxCollider>()->SetSize(r.size);
        Look(*go, ProceduralMesh::RoundedBox(r.size, std::min({r.size.x, r.size.y, r.size.z}) * 0.3f),
             Paint("Platform", r.color));
        go->AddComponent<RotatingPlatform>()->speed = r.speed;
    }
    for (const FinishRopePropData& f : props.finishRopes)
        BuildFinishRope(scene, parent, f);
}
