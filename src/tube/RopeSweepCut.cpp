/*
 * Turns a pointer swipe, or a segment given in world space, into tears in one rope. LateUpdate
 * follows press, drag and release and draws the line; both routes end in Cut, which works in
 * screen pixels, tests the elements from minElementIndex on against the segment and tears those
 * that cross it. The line object is made on creation and destroyed with the component, and its
 * active state doubles as the switch: while it is hidden, LateUpdate ignores the pointer, though
 * WorldSpaceCut still works.
 */
#include "tube/RopeSweepCut.h"

#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "input/PlayerController.h"
#include "platform/core/Scene.h"
#include "platform/render/LineRenderer.h"
#include "platform/rope/RopeSimulation.h"
#include "platform/rope/scene/Rope.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Equal to zero within float rounding: true only at or right next to zero.
bool ApproximatelyZero(float v) {
    return std::fabs(v) < std::max(1e-6f * std::fabs(v), 8.f * std::numeric_limits<float>::min());
}

} // namespace

void RopeSweepCut::OnCreate() {
    if (!rope) rope = gameObject()->GetComponent<Rope>();
    if (!camera && CameraController::Instance) camera = CameraController::Instance->camera;
    AddMouseLine();
}

void RopeSweepCut::OnDestroy() {
    DeleteMouseLine();
}

void RopeSweepCut::AddMouseLine() {
    GameObject* go = scene().CreateObject("Mouse Line");
    lineRenderer = go->AddComponent<LineRenderer>();
    lineRenderer->startWidth = lineRenderer->endWidth = 0.005f;
    lineRenderer->numCapVertices = 2;
    lineRenderer->SetPositionCount(2);
    lineRenderer->SetSharedMaterial(cutLineMaterial);
    lineRenderer->SetEnabled(false);
    line_ = go;
}

void RopeSweepCut::DeleteMouseLine() {
    if (GameObject* go = line_.Get(); go && !go->IsDestroying()) scene().Destroy(go);
    line_.Reset();
    lineRenderer = nullptr;
}

void RopeSweepCut::Show() {
    if (GameObject* go = line_.Get()) {
        go->SetActive(true);
        // The object comes back with its renderer off, so the previous swipe's line stays unseen
        // until the next press.
        lineRenderer->SetEnabled(false);
    }
}

void RopeSweepCut::Hide() {
    if (GameObject* go = line_.Get()) go->SetActive(false);
}

bool RopeSweepCut::IsShown() const {
    const GameObject* go = line_.Get();
    return go && go->ActiveSelf();
}

void RopeSweepCut::LateUpdate() {
    if (!IsShown()) return;
    const InputController* input = InputController::Instance;
    if (!input) return;
    const glm::vec3 pointer = input->PointerPosition();
    const auto onLine = [&](glm::vec3 screen) {
        return camera ? camera->GetScreenToWorldPoint({screen.x, screen.y, 0.5f}) : glm::vec3(0.f);
    };
    if (!PlayerController::Inctance || PlayerController::Inctance->IsFree) {
        if (input->GetPointerDownOnScene) {
            cutStartPosition = pointer;
            lineRenderer->SetPosition(0, onLine(pointer));
            lineRenderer->SetEnabled(true);
        }
        // The renderer being on marks a drag in progress: it goes on at a press and off at a
        // release.
        if (lineRenderer->Enabled()) lineRenderer->SetPosition(1, onLine(pointer));
    }
    if (input->GetPointerUp) {
        ScreenSpaceCut(cutStartPosition, pointer);
        lineRenderer->SetEnabled(false);
    }
}

void RopeSweepCut::ScreenSpaceCut(glm::vec3 lineStart, glm::vec3 lineEnd) {
    Cut(glm::vec2(lineStart), glm::vec2(lineEnd), false, true);
}

void RopeSweepCut::WorldSpaceCut(glm::vec3 worldLineStart, glm::vec3 worldLineEnd, bool isSilent) {
    if (!camera) return;
    const glm::vec2 S(camera->GetWorldToScreenPoint(worldLineStart));
    const glm::vec2 E(camera->GetWorldToScreenPoint(worldLineEnd));
    Cut(S, E, true, !isSilent);
}

bool RopeSweepCut::Cut(glm::vec2 C, glm::vec2 D, bool fullDepth, bool raise) {
    RopeActor* actor = rope ? rope->Actor() : nullptr;
    RopeSimulation* sim = rope ? rope->Simulation() : nullptr;
    if (!actor || !sim || !camera) return false;
    // The rope's own depth (its pinned top's), not the simulation's plane: a line further back or
    // nearer has its tubes there, and the swipe is seen there.
    const float z = rope->transform().Position().z;
    bool torn = false;
    // A tear keeps the element count, so the loop bound stays put.
    for (int i = std::max(minElementIndex, 0); i < int(actor->Elements().size()); ++i) {
        // Read afresh each time: a tear adds a particle, which may move the pool's arrays.
        const auto positions = sim->ParticlePositions();
        // Copied, along with both end points, so the values used after TearAt do not depend on
        // arrays the tear may change.
        const RopeElement e = actor->Elements()[size_t(i)];
        const glm::vec3 a(positions[size_t(e.particleA)]), b(positions[size_t(e.particleB)]);
        const glm::vec3 pa = fullDepth ? a : glm::vec3(a.x, a.y, z);
        const glm::vec3 pb = fullDepth ? b : glm::vec3(b.x, b.y, z);
        const glm::vec2 A(camera->GetWorldToScreenPoint(pa)), B(camera->GetWorldToScreenPoint(pb));
        float r = 0, s = 0;
        if (!SegmentSegmentIntersection(A, B, C, D, r, s)) continue;
        actor->TearAt(i);
        torn = true;
        if (raise && OnCut.SubscriberCount() > 0)
            OnCut.Raise(glm::vec3((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, z - 0.1f));
    }
    // One rebuild covers all the tears of this swipe, so it waits until the loop is over.
    if (torn) actor->RebuildConstraints();
    return torn;
}

// Solves A + r(B - A) = C + s(D - C); the segments cross when both r and s lie in 0 to 1. For A
// (0, 0), B (2, 0), C (1, -1), D (1, 1), rNum is 2 and den is 4, so r is 0.5, and s is 2 / 4 =
// 0.5.
bool RopeSweepCut::SegmentSegmentIntersection(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 D, float& r,
                                              float& s) {
    const float rNum = (A.y - C.y) * (D.x - C.x) - (A.x - C.x) * (D.y - C.y);
    const float den = (B.x - A.x) * (D.y - C.y) - (B.y - A.y) * (D.x - C.x);
    // A zero den means parallel lines or a segment of no length, so a press and release on one
    // spot cuts nothing. A zero rNum means A lies on the line through C and D, which also counts
    // as no crossing.
    if (ApproximatelyZero(rNum) || ApproximatelyZero(den)) {
        r = s = -1;
        return false;
    }
    r = rNum / den;
    s = ((B.x - A.x) * (A.y - C.y) - (B.y - A.y) * (A.x - C.x)) / den;
    return r >= 0 && r <= 1 && s >= 0 && s <= 1;
}
