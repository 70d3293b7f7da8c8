// Tube: one hanging rope of the tubes machine. It turns its rope's contacts with the shredder's
// colliders into pieces: "Shredder" slows a particle, "Destroyer" eats it (one rigid piece per eaten
// particle, dropped by the Shredder on the collider's parent), "Saw" eats it without a piece.
// TubeExtruder: the nozzle that grows its tube every physics step and glows red as it fills.
//
//   tube->rope = go->GetComponent<Rope>();           // scene data wires both on the rope object
//   tube->piecesPrefabs.push_back(pieceTemplate);
//   extruder->currentTube = tube;  extruder->Activate();
//
// Every enabled tube hears every contact of the scene's rope simulation; removal only touches its
// own rope. Cost per step: what each contact touched is looked up once for all tubes, then one pass
// over the contacts per tube; an eaten particle is O(elements).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/rope/RopeElement.h"
#include "station/IActivateable.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

class Material;
class MeshRenderer;
class Rope;
class RopeActor;
class RopeSimulation;
class RopeSweepCut;
class TubeContactKinds;
struct RopeContact;

class Tube : public Component {
public:
    Rope* rope = nullptr;                 // the rope on this object (scene data)
    RopeSweepCut* ropeSweepCut = nullptr; // this rope's swipe cutter
    std::vector<Template> piecesPrefabs;  // rigid-body piece templates

    static inline Event<Tube*> OnTorn; // after each tear of any tube

    int TornCount() const { return tornCount_; } // tears of this tube since it was made

    RopeSweepCut* Cutter() const { return ropeSweepCut; }
    // The run of joined elements from element 0, without its last element.
    float CalculatedLength() const;
    float RestLength() const;
    const Template* RandomPiecePrefab() const; // null without templates
    // Grows the rope by step time × speed while it is shorter than maxLength.
    bool Extrude(float speed, float maxLength);
    void SetMaterial(std::shared_ptr<Material> material);

    void GetShredded(int particle);
    // The last element whose particleA is `particle`, or (-1, {}).
    std::pair<int, RopeElement> GetRopeElement(int particle) const;
    // Takes the element's particleA out of the rope, joining its neighbours around it.
    bool RemoveParticleFromElement(std::pair<int, RopeElement> element, int particle);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnContacts(const RopeSimulation& simulation, std::span<const RopeContact> contacts);
    RopeActor* Actor() const;

    TubeContactKinds* contactKinds_ = nullptr; // the scene's, shared by its tubes
    ScopedConnection contacts_, torn_;
    int tornCount_ = 0;
};

class TubeExtruder : public Component, public IActivateable {
public:
    Tube* currentTube = nullptr;
    MeshRenderer* meshRenderer = nullptr; // the nozzle; its emission shows the fill
    float speed = 0.5f;                   // rest length per second
    float maxLength = 1.5f;
    glm::vec4 initialColor{0.f}, maxColor{0.f}; // taken before the first frame

    TubeExtruder() { executionOrder = 1000; } // the colour follows the frame's growth

    Tube* GetTube() const { return currentTube; }
    bool IsActive() const override { return isActive_; }
    void Activate() override { isActive_ = true; }
    void Deactivate() override { isActive_ = false; }
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }
    void UpdatePipeColor();

    void OnStart() override;
    void FixedUpdate() override;
    void LateUpdate() override { UpdatePipeColor(); }

private:
    bool isActive_ = false;
};
