#include "tube/Shredder.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "tube/MovingProps.h"

glm::vec3 Shredder::RandomPoint() const {
    if (gears.empty()) return transform().Position();
    return gears[size_t(Random::Range(0, int(gears.size())))]->Position();
}

Rigidbody* Shredder::SpawnPiece(const Template& piece, glm::vec3 position) {
    if (!piece) return nullptr;
    Rigidbody* body = nullptr;
    if (!carry || !carry(piece)) body = Release(piece, {position.x, position.y, transform().Position().z});
    ++spawned_;
    OnSpawned.Raise(body);
    return body;
}

Rigidbody* Shredder::Release(const Template& piece, glm::vec3 position) {
    if (!piece) return nullptr;
    GameObject* go = scene().Instantiate(piece, &transform());
    go->transform().SetPosition(position);
    return go->GetComponent<Rigidbody>();
}

// A piece that fell off the belt would fall for good, awake and costing a body each step: one
// that drops this far below the shredder is gone. Pieces on their way are still its children.
void Shredder::DropFallenPieces() {
    const float floor = transform().Position().y - FallLimit;
    const std::vector<Transform*>& children = transform().Children();
    for (size_t i = children.size(); i-- > 0;) {
        GameObject* go = children[i]->gameObject();
        if (children[i]->Position().y < floor && go->GetComponent<IPiece>()) scene().Destroy(go);
    }
}

void Shredder::LateUpdate() {
    if (++framesSinceFallCheck_ >= FallCheckFrames) {
        framesSinceFallCheck_ = 0;
        DropFallenPieces();
    }
    if (!isActive_) return;
    const float turn = gearsSpeed * Time::DeltaTime();
    for (size_t i = 0; i < gears.size(); ++i) {
        if (!gears[i]) continue;
        glm::vec3 euler = gears[i]->EulerAngles();
        euler.z += i % 2 == 0 ? turn : -turn;
        gears[i]->SetLocalEulerAngles(euler);
    }
}
