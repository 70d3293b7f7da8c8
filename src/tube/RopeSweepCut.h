// RopeSweepCut: the swipe cutter on a tube's rope object. While its line is shown (the tubes machine
// is selected), a press on the scene starts a thin "Mouse Line" that follows the pointer; every
// release tears each element (from minElementIndex on) whose screen projection crosses the segment
// from the last press to the release. The automatic saw cuts through WorldSpaceCut.
//
//   RopeSweepCut::OnCut.Subscribe([](glm::vec3 midPoint) { ... });   // once per torn element
//   cutter->WorldSpaceCut({-1, 1, 0}, {1, 1, 0}, /*isSilent=*/true);   // world points, at their depth
//
// Cost: a release is O(elements) with two screen projections each; at most one constraint rebuild.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class CameraAgent;
class GameObject;
class LineRenderer;
class Material;
class Rope;

class RopeSweepCut : public Component {
public:
    int minElementIndex = 0;                   // elements below this index are never cut
    std::shared_ptr<Material> cutLineMaterial; // scene data
    CameraAgent* camera = nullptr;             // the main camera, taken on creation
    Rope* rope = nullptr;                      // on the same object, taken on creation
    LineRenderer* lineRenderer = nullptr;      // of the "Mouse Line"
    glm::vec3 cutStartPosition{0.f};           // screen pixels of the last press

    static inline Event<glm::vec3> OnCut; // the torn element's midpoint, once per tear

    RopeSweepCut() { executionOrder = 1000; }

    void Show();
    void Hide();
    bool IsShown() const;
    void ScreenSpaceCut(glm::vec3 lineStart, glm::vec3 lineEnd);
    void WorldSpaceCut(glm::vec3 worldLineStart, glm::vec3 worldLineEnd, bool isSilent);
    static bool SegmentSegmentIntersection(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 D, float& r,
                                           float& s);
    void AddMouseLine();
    void DeleteMouseLine();

    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    // Tears every crossed element; `fullDepth` projects the particles' own z, else the rope's depth.
    bool Cut(glm::vec2 C, glm::vec2 D, bool fullDepth, bool raise);
    Ref<GameObject> line_;
};
