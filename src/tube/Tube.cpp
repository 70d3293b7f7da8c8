/*
 * Reads the rope simulation's contacts and slows, eats or turns into pieces the rope that touched
 * something tagged for it; separately, the extruder grows a rope and tints its nozzle. One
 * TubeContactKinds per scene sorts the contacts once, and each enabled tube walks that shared
 * list, removing only particles of its own rope. Removing a particle edits the element list first
 * and rebuilds the constraints last. The contact and tear subscriptions live from OnEnable to
 * OnDisable.
 */
#include "tube/Tube.h"

#include "effects/ParticlesController.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rope/RopeSimulation.h"
#include "platform/rope/scene/Rope.h"
#include "platform/rope/scene/RopeWorld.h"
#include "tube/RopeSweepCut.h"
#include "tube/Shredder.h"
#include "util/ColorMath.h"
#include "util/Utilities.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

using namespace std::string_view_literals;

// The contacts of the step that touch a shredder, destroyer or saw, worked out once for all the tubes
// that hear them: every tube reads every contact, and most touch nothing of the kind. It holds within
// a step, as colliders only go at the end of the frame.
class TubeContactKinds : public SceneSystem {
public:
    enum class Kind : uint8_t { None, Shredder, Destroyer, Saw };
    struct Entry {
        size_t contact = 0; // index in the step's contacts
        Kind kind = Kind::None;
        Collider* collider = nullptr;
    };

    TubeContactKinds() { order = 1 << 20; } // steps nothing: last, so adding it moves no other system

    static TubeContactKinds& For(Scene& scene) {
        if (auto* kinds = scene.GetSystem<TubeContactKinds>()) return *kinds;
        return *scene.AddSystem(std::make_unique<TubeContactKinds>());
    }

    // In contact order.
    std::span<const Entry> Of(const RopeWorld& world, std::span<const RopeContact> contacts) {
        // The same step, array and count mean the list was already worked out for an earlier tube,
        // so it is reused; anything else rebuilds it.
        if (world.StepCount() == step_ && contacts.data() == from_ && contacts.size() == count_)
            return entries_;
        step_ = world.StepCount();
        from_ = contacts.data();
        count_ = contacts.size();
        entries_.clear();
        for (size_t i = 0; i < contacts.size(); ++i) {
            // Contacts reported at a distance of 0.01 or more do not count as touches; the negated
            // test also drops a NaN distance.
            if (!(contacts[i].distance < 0.01f)) continue;
            Collider* collider = world.ColliderOf(contacts[i].colliderIndex);
            if (!collider) continue;
            const std::string_view tag = collider->gameObject()->Tag();
            const Kind kind = tag == "Shredder"sv    ? Kind::Shredder
                              : tag == "Destroyer"sv ? Kind::Destroyer
                              : tag == "Saw"sv       ? Kind::Saw
                                                     : Kind::None;
            if (kind != Kind::None) entries_.push_back({i, kind, collider});
        }
        return entries_;
    }

private:
    std::vector<Entry> entries_;
    const RopeContact* from_ = nullptr;
    size_t count_ = 0;
    int64_t step_ = -1;
};

RopeActor* Tube::Actor() const {
    return rope ? rope->Actor() : nullptr;
}

float Tube::CalculatedLength() const {
    const RopeActor* actor = Actor();
    if (!actor) return 0;
    const std::vector<RopeElement>& e = actor->Elements();
    float length = 0;
    for (size_t i = 0; i + 1 < e.size(); ++i) {
        // The sum ends at the first gap, and the element just before the gap is left out as well.
        // Three joined elements of 0.1 give 0.2; a tear between the first two gives 0.
        if (e[i].particleB != e[i + 1].particleA) break;
        length += e[i].restLength;
    }
    return length;
}

float Tube::RestLength() const {
    const RopeActor* actor = Actor();
    return actor ? actor->RestLength() : 0.f;
}

const Template* Tube::RandomPiecePrefab() const {
    if (piecesPrefabs.empty()) return nullptr;
    return &piecesPrefabs[size_t(Random::Range(0, int(piecesPrefabs.size())))];
}

bool Tube::Extrude(float speed, float maxLength) {
    RopeCursor* cursor = rope ? rope->Cursor() : nullptr;
    if (!cursor || !(maxLength > RestLength())) return false;
    // The limit is checked before growing, so the rope can pass maxLength by up to one step's
    // growth: at speed 0.5 and a 0.02 s step, that is at most 0.01.
    cursor->SetLength(RestLength() + Time::FixedDeltaTime() * speed);
    return true;
}

void Tube::SetMaterial(std::shared_ptr<Material> material) {
    if (MeshRenderer* r = rope ? rope->Renderer() : nullptr) r->SetSharedMaterial(std::move(material));
}

void Tube::GetShredded(int particle) {
    RopeSimulation* sim = rope ? rope->Simulation() : nullptr;
    if (!sim || particle < 0 || size_t(particle) >= sim->ParticleVelocities().size()) return;
    sim->ParticleVelocities()[size_t(particle)] *= 0.5f;
}

std::pair<int, RopeElement> Tube::GetRopeElement(int particle) const {
    if (const RopeActor* actor = Actor()) {
        const std::vector<RopeElement>& e = actor->Elements();
        for (int i = int(e.size()) - 1; i >= 0; --i)
            if (e[size_t(i)].particleA == particle) return {i, e[size_t(i)]};
    }
    return {-1, RopeElement{}};
}

bool Tube::RemoveParticleFromElement(std::pair<int, RopeElement> element, int /*particle*/) {
    RopeActor* actor = Actor();
    const auto [i, e] = element;
    if (!actor || i < 0 || i >= int(actor->Elements().size())) return false;
    // IndexInRope is asked while the particle is still in the rope, and the element goes after it.
    // From then on index i names the following element. Eating 2 from (1,2), (2,3), (3,4) with i =
    // 1 leaves (1,2), (3,4); the relink below then makes (1,3), (3,4).
    actor->DisableParticle(actor->IndexInRope(e.particleA));
    actor->RemoveElement(i);
    const std::vector<RopeElement>& rest = actor->Elements();
    if (i > 0 && rest[size_t(i - 1)].particleB == e.particleA)
        actor->SetElementParticleB(i - 1, e.particleB); // the rope stays joined around the eaten particle
    // A free end left without an element goes too (it makes no piece): otherwise every cut would leave
    // one particle lying in the shredder for good.
    const bool endInUse = (i > 0 && rest[size_t(i - 1)].particleB == e.particleB) ||
                          (size_t(i) < rest.size() && rest[size_t(i)].particleA == e.particleB);
    if (!endInUse) actor->DisableParticle(actor->IndexInRope(e.particleB));
    // The rest data and constraints depend on the elements, so they are redone only after the last
    // edit to the list.
    actor->RecomputeRestPositions();
    actor->RecomputeRestLength();
    actor->RebuildConstraints();
    return true;
}

void Tube::OnEnable() {
    if (!rope) rope = gameObject()->GetComponent<Rope>();
    if (!rope) return;
    RopeWorld& world = RopeWorld::For(scene());
    contactKinds_ = &TubeContactKinds::For(scene());
    // The connections are kept in members so that OnDisable can cut them: the callbacks capture
    // this and must not outlive the enabled state.
    contacts_ = world.Simulation().ContactsReported.Subscribe(
        [this](const RopeSimulation& s, std::span<const RopeContact> c) { OnContacts(s, c); });
    torn_ = rope->Torn.Subscribe([this](RopeActor&, const RopeTear&) {
        ++tornCount_;
        OnTorn.Raise(this);
    });
}

void Tube::OnDisable() {
    contacts_.Disconnect();
    torn_.Disconnect();
    if (ropeSweepCut) ropeSweepCut->Hide();
}

void Tube::OnContacts(const RopeSimulation& simulation, std::span<const RopeContact> contacts) {
    RopeWorld* world = rope ? rope->World() : nullptr;
    if (!world || !contactKinds_) return;
    using Kind = TubeContactKinds::Kind;
    for (const TubeContactKinds::Entry& touch : contactKinds_->Of(*world, contacts)) {
        const Kind kind = touch.kind;
        const RopeContact& contact = contacts[touch.contact];
        Collider* collider = touch.collider;
        const int p = simulation.SimplexParticle(contact.simplexIndex); // an earlier tube may have eaten it
        if (p < 0) continue;
        if (kind == Kind::Shredder) {
            GetShredded(p);
            continue;
        }
        const bool destroyer = kind == Kind::Destroyer;
        if (rope->Actor()->IndexInRope(p) < 0) continue; // another tube's: it eats its own
        const std::pair<int, RopeElement> element = GetRopeElement(p);
        // The tail particle starts no element, so a contact there eats nothing; it goes along when
        // the element leading to it is removed with no neighbour left to join.
        if (element.first < 0) continue;
        // Both positions are copied before the removal, which disables the particle they are read
        // from.
        const glm::vec3 eaten(simulation.ParticlePositions()[size_t(p)]);
        const glm::vec3 at(simulation.ParticlePositions()[size_t(element.second.particleA)]);
        if (!RemoveParticleFromElement(element, p)) continue;
        if (ParticlesController::Instance && ParticlesController::Instance->SplashPS)
            ParticlesController::Instance->SplashPS->Play(eaten + glm::vec3(0, 0.02f, 0));
        if (!destroyer) continue;
        // Only a Destroyer whose direct parent carries a Shredder yields a piece; without one, or
        // without templates, the particle is eaten all the same.
        Transform* parent = collider->transform().Parent();
        if (Shredder* shredder = parent ? parent->gameObject()->GetComponent<Shredder>() : nullptr)
            if (const Template* piece = RandomPiecePrefab()) shredder->SpawnPiece(*piece, at);
    }
}

// ---- extruder ----

void TubeExtruder::OnStart() {
    if (!meshRenderer || !meshRenderer->sharedMaterial()) return;
    // Both end colours are taken once, here, so the tint that UpdatePipeColor applies later never
    // shifts its own end points.
    initialColor = meshRenderer->sharedMaterial()->emissionColor;
    glm::vec3 hsv = ColorMath::RgbToHsv(glm::vec3(initialColor));
    hsv.x = 0; // red, same saturation and value
    maxColor = glm::vec4(ColorMath::HsvToRgb(hsv), 1.f);
}

void TubeExtruder::FixedUpdate() {
    if (isActive_ && currentTube) currentTube->Extrude(speed, maxLength);
}

void TubeExtruder::UpdatePipeColor() {
    if (!meshRenderer || !currentTube || !meshRenderer->sharedMaterial()) return;
    // The range handed over starts at three quarters: with maxLength 1.5 it runs from 1.125 to
    // 1.5, and the clamp keeps the blend between the two colours.
    const float t = std::clamp(
        Utilities::Normalize(currentTube->CalculatedLength(), 0.75f * maxLength, maxLength, false, true), 0.f,
        1.f);
    const glm::vec4 target = initialColor + (maxColor - initialColor) * t;
    Material* own = meshRenderer->material();
    const glm::vec4 c = own->emissionColor;
    // Each frame closes a fifth of the gap left, so a sudden change in length fades in: after 10
    // frames about 11% of the gap remains, since 0.8 to the tenth is 0.107.
    own->emissionColor = c + (target - c) * 0.2f;
}
