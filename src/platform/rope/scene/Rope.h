// Rope: a component that owns one RopeActor in its scene's RopeWorld, its pins and its tube mesh.
//
//   auto* rope = go->AddComponent<Rope>();
//   rope->SetStraight(nozzle.Position(), nozzle.Position() + glm::vec3(0, -1.5f, 0), 60);
//   rope->PinTo(0, nozzle);                  // particle 0 follows the nozzle every fixed step
//   rope->Cursor()->SetLength(rope->Actor()->RestLength() + 0.01f);
//   auto c = rope->Torn.Subscribe([](RopeActor&, const RopeTear&) {});
//   rope->Renderer()->SetSharedMaterial(tubeMaterial);   // the MeshRenderer that draws the tube
//
// The actor exists while the component is enabled and has a shape: enabling builds it from the shape
// (particle i at point i), disabling or destroying takes its particles out of the simulation. A new
// shape rebuilds it at once; a rebuild starts from the shape again (tears and edits are gone), and
// Actor() and Cursor() then point at new objects. Torn is raised for every tear of whichever actor the
// component holds. On creation it takes the MeshRenderer on its object (adding one if there is none)
// and gives it the tube: a dynamic Mesh rebuilt every frame after LateUpdate, in the rope object's
// local space, empty while there is no actor.
// Cost: building is O(particles); per step one pose per pin; per frame one RopeMesh::Build, whose
// buffers are swapped into the Mesh (no copy, no allocation once warm).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/camera/CameraMath.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rope/RopeActor.h"
#include "platform/rope/RopeCursor.h"
#include "platform/rope/RopeMesh.h"

class GameObject;
class RopeWorld;
class Transform;

class Rope : public Component {
public:
    Rope();
    ~Rope() override;

    // Set before the rope is enabled (or in its build scope); particleRadius <= 0 takes the world's.
    RopeActorSettings actorSettings{.particleRadius = 0.0f};
    int cursorElement = 0;   // where Cursor() grows and shrinks the rope
    float cursorSpacing = 0; // new particles this far apart; <= 0: the mean element length
    RopeMeshSettings meshSettings{.radius = 0.0f}; // radius <= 0: the particle radius

    // One particle per point (at least 2). Rebuilds an enabled rope.
    void SetPoints(std::span<const glm::vec3> points);
    // `particles` points evenly from `from` to `to`.
    void SetStraight(glm::vec3 from, glm::vec3 to, int particles);
    std::span<const glm::vec3> Points() const { return points_; }

    // Holds particle `indexInRope` on `target` every fixed step, at `localOffset` in the target's
    // unscaled frame; without an offset, where its point lies from the target when the pin first takes
    // hold. Kept through rebuilds (a rebuilt rope is pulled to its pins in its first step); a destroyed
    // target leaves the particle at its last pose.
    void PinTo(int indexInRope, Transform& target);
    void PinTo(int indexInRope, Transform& target, glm::vec3 localOffset);
    void Unpin(int indexInRope);

    // One substep a step for this rope (RopeActor::SetCoarse), kept through rebuilds.
    void SetCoarse(bool coarse);
    bool Coarse() const { return coarse_; }

    RopeActor* Actor() { return actor_.get(); }    // null while disabled or without a shape
    RopeCursor* Cursor() { return cursor_.get(); } // likewise
    RopeWorld* World() const { return world_; }
    RopeSimulation* Simulation() const;

    Event<RopeActor&, const RopeTear&> Torn;

    // The tube of the last frame, in the rope object's local space, and how many pieces it has.
    const Mesh& TubeMesh() const { return *tube_; }
    int TubePieceCount() const { return mesh_.PieceCount(); }
    MeshRenderer* Renderer() const { return renderer_.Get(); } // null before creation

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RopeWorld;
    struct PinTarget {
        int indexInRope = -1;
        Ref<GameObject> target;
        glm::vec3 localOffset{0.0f};
        bool fixedOffset = false;
        glm::vec3 lastPosition{0.0f};
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void Build();
    void Release();
    void ApplyPin(PinTarget& pin);
    void FollowPins();  // RopeWorld, before each step
    void RebuildMesh(); // RopeWorld, after LateUpdate
    // Whether the particles' tube or the last one built may be inside these planes.
    bool InSight(const std::array<Plane, 6>& planes) const;
    void WorldDestroyed();

    RopeWorld* world_ = nullptr;
    bool live_ = false; // between OnEnable and OnDisable
    bool coarse_ = false;
    std::vector<glm::vec3> points_;
    std::vector<PinTarget> pins_;
    std::unique_ptr<RopeActor> actor_;
    std::unique_ptr<RopeCursor> cursor_;
    ScopedConnection torn_;
    RopeMesh mesh_;
    RopeMeshBuffers buffers_; // the next frame's tube; swapped with the Mesh's data
    std::shared_ptr<Mesh> tube_;
    Ref<MeshRenderer> renderer_;
};
