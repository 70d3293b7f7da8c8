// ContainerPile: the pieces a container holds and where they lie. It notices when a loose piece has
// come to rest (its body switched off, its collider left behind as a static one), lays loaded and
// carried pieces on a grid over `pileBox`, lets the pieces above a bake's holes fall again, and
// while its line is off screen keeps grid-laid pieces as entries without bodies (the summary),
// laying them out again, once, when the line is back in view.
//
//   pile.Attach(container.transform());
//   pile.Settle();                                       // each physics step
//   std::vector<ContainerPile::Taken> t = pile.TakeOldest(10);   // for a bake
//
// Cost per physics step: one velocity read per piece not yet at rest.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/math/Bounds.h"

#include <glm/vec3.hpp>
#include <vector>

class GameObject;
class Rigidbody;
class Transform;

class ContainerPile {
public:
    // A held piece. The body is not owned: a destroyed piece reads as empty and still counts.
    // Pieces laid on the grid know their template; off screen they are kept without a body.
    struct Piece {
        Ref<Rigidbody> body;
        int stillSteps = 0;   // physics steps in a row it has been slow
        bool resting = false; // its body is off: a static collider where it lies
        const Template* kind = nullptr;
    };
    // A piece taken out for a bake, out of the physics, and where it was.
    struct Taken {
        Ref<GameObject> piece;
        glm::vec3 start;
    };

    static constexpr float RestSpeed = 0.05f; // m/s under which a piece counts as still
    static constexpr float RestSpin = 0.3f;   // rad/s: small boxes rock a little on their neighbours
    static constexpr int RestSteps = 10;      // steps in a row (0.2 s at 50 Hz) before it rests

    std::vector<Piece> pieces; // oldest first
    Bounds pileBox;            // container-local: where loaded pieces are laid out
    int defaultLayer = 0;      // the layer held pieces take

    void Attach(Transform& container) { owner = &container; }
    int Count() const { return static_cast<int>(pieces.size()); }
    int RestingCount() const;
    bool HasGrid() const;
    bool IsSummarised() const { return summarised; }

    void Settle(); // one physics step of rest detection
    // The grid: slot i stands on the floor or on the layer below (layers as tall as the tallest piece
    // so far), row by row over the pile box. World centre of a piece `height` tall.
    glm::vec3 Slot(int index, float height) const;
    void LayAtRest(Rigidbody& body, int index); // in slot `index`, body off
    void AddEntry(const Template& kind);        // a piece without a body, while summarised
    // The oldest `count` pieces, out of the pile and the physics; the pieces above them fall, or
    // while summarised the pile is laid out again later.
    std::vector<Taken> TakeOldest(int count);
    void SetSummarised(bool summarised);
    void FreezeAll();
    void UnfreezeAll();

private:
    void WakeAbove(const std::vector<glm::vec3>& holes);
    void Tidy();

    Transform* owner = nullptr;
    bool summarised = false;
    bool untidy = false;
    float layerHeight = 0; // the tallest piece laid on the grid so far
};
