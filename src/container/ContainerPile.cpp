#include "container/ContainerPile.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {

// Resting pieces whose centre lies over a taken one (within about a piece's width) fall again; those
// beside it still stand on their other neighbours. Twice that woke the columns around every hole too,
// and each woken piece in a dense pile touches a dozen others: most of the maxed level's physics.
constexpr float WakeRadius = 0.1f;
constexpr float LoadSpacing = 0.14f; // loaded pieces are laid out on this grid, a little apart

// Gliding and baked pieces are only drawn: nothing collides with them any more.
void LeavePhysics(GameObject* piece) {
    if (auto* body = piece->GetComponent<Rigidbody>()) body->SetEnabled(false);
    for (Collider* c : piece->GetComponents<Collider>())
        c->SetEnabled(false);
}

} // namespace

int ContainerPile::RestingCount() const {
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                          [](const Piece& p) { return p.resting && (p.body || p.kind); }));
}

bool ContainerPile::HasGrid() const {
    return pileBox.Size().x > 0 && pileBox.Size().z > 0;
}

// A resting piece's body is switched off, which leaves its collider behind as a static one: new
// pieces still land on it, and it costs nothing per step.
void ContainerPile::Settle() {
    const float limit = RestSpeed * RestSpeed, spin = RestSpin * RestSpin;
    for (Piece& p : pieces) {
        if (p.resting) continue;
        Rigidbody* body = p.body.Get();
        if (!body || !body->Enabled()) continue;
        const bool still =
            body->IsSleeping() || (glm::dot(body->Velocity(), body->Velocity()) < limit &&
                                   glm::dot(body->AngularVelocity(), body->AngularVelocity()) < spin);
        p.stillSteps = still ? p.stillSteps + 1 : 0;
        if (p.stillSteps < RestSteps) continue;
        body->SetEnabled(false);
        p.resting = true;
    }
}

// Lets resting pieces over the taken ones fall into the room they leave; the rest of the pile stays.
void ContainerPile::WakeAbove(const std::vector<glm::vec3>& holes) {
    if (holes.empty()) return;
    for (Piece& p : pieces) {
        if (!p.resting) continue;
        Rigidbody* body = p.body.Get();
        if (!body) continue;
        const glm::vec3 at = body->transform().Position();
        for (const glm::vec3& h : holes) {
            const float dx = at.x - h.x, dz = at.z - h.z;
            if (at.y > h.y && dx * dx + dz * dz < WakeRadius * WakeRadius) {
                body->SetEnabled(true);
                body->WakeUp();
                p.resting = false;
                p.stillSteps = 0;
                break;
            }
        }
    }
}

glm::vec3 ContainerPile::Slot(int index, float height) const {
    const glm::vec3 size = pileBox.Size();
    const int columns = std::max(1, static_cast<int>(size.x / LoadSpacing));
    const int rows = std::max(1, static_cast<int>(size.z / LoadSpacing));
    const int layer = index / (columns * rows), inLayer = index % (columns * rows);
    const glm::vec3 local =
        pileBox.Min() + glm::vec3((static_cast<float>(inLayer % columns) + 0.5f) * LoadSpacing,
                                  static_cast<float>(layer) * layerHeight + height * 0.5f,
                                  (static_cast<float>(inLayer / columns) + 0.5f) * LoadSpacing);
    return owner->TransformPoint(local);
}

void ContainerPile::LayAtRest(Rigidbody& body, int index) {
    const Collider* shape = body.gameObject()->GetComponent<Collider>();
    const float height = shape ? shape->GetBounds().Size().y : 0;
    layerHeight = std::max(layerHeight, height);
    body.transform().SetPosition(Slot(index, height));
    body.transform().SetRotation(glm::quat(1, 0, 0, 0));
    body.SetEnabled(false);
}

void ContainerPile::AddEntry(const Template& kind) {
    pieces.push_back({{}, 0, true, &kind});
    untidy = true;
}

std::vector<ContainerPile::Taken> ContainerPile::TakeOldest(int count) {
    std::vector<Taken> taken;
    std::vector<glm::vec3> holes;
    for (int index = count - 1; index >= 0; --index) {
        Piece& p = pieces[static_cast<size_t>(index)];
        if (Rigidbody* body = p.body.Get()) {
            GameObject* go = body->gameObject();
            taken.push_back({go, go->transform().Position()});
            holes.push_back(go->transform().Position());
            LeavePhysics(go);
        }
    }
    pieces.erase(pieces.begin(), pieces.begin() + count);
    if (summarised)
        untidy = true; // nobody sees the holes: no bodies fall into them
    else
        WakeAbove(holes);
    return taken;
}

void ContainerPile::SetSummarised(bool on) {
    if (summarised == on) return;
    summarised = on;
    if (!summarised) {
        if (untidy) Tidy();
        return;
    }
    // Hundreds of resting colliders nobody sees: the pieces laid on the grid keep only their entry.
    for (Piece& p : pieces)
        if (Rigidbody* body = p.body.Get(); body && p.resting && p.kind) {
            owner->gameObject()->scene().Destroy(body->gameObject());
            p.body = {};
            untidy = true;
        }
}

// The resting pieces back onto the grid in their order: the holes bakes left and the carried pieces
// laid over a settled pile close up at once, with no bodies falling.
void ContainerPile::Tidy() {
    untidy = false;
    if (!HasGrid()) return;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (!p.resting) continue;
        if (!p.body && p.kind) {
            GameObject* go = owner->gameObject()->scene().Instantiate(*p.kind, owner);
            go->SetLayer(defaultLayer);
            p.body = go->GetComponent<Rigidbody>();
        }
        if (Rigidbody* body = p.body.Get()) LayAtRest(*body, static_cast<int>(i));
    }
}

void ContainerPile::FreezeAll() {
    for (Piece& p : pieces)
        if (Rigidbody* body = p.body.Get()) {
            body->SetIsKinematic(true);
            p.resting = true;
        }
}

void ContainerPile::UnfreezeAll() {
    for (Piece& p : pieces)
        if (Rigidbody* body = p.body.Get()) {
            body->SetIsKinematic(false);
            body->WakeUp();
            p.resting = false;
            p.stillSteps = 0;
        }
}
