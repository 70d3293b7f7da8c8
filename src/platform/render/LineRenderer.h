// LineRenderer: a polyline drawn as a camera-facing ribbon (swipe lines, guides).
//
//   auto* line = go->AddComponent<LineRenderer>();
//   line->startWidth = line->endWidth = 0.005f;
//   line->SetPositionCount(2);
//   line->SetPosition(0, a); line->SetPosition(1, b);
//   line->SetEnabled(true);
//
// Points are world positions (or local to the object when useWorldSpace is false). The colour is
// the material colour times the start/end colour along the line; lines are unlit. Cost: one ribbon
// of 2 vertices per point (plus caps) built per frame while enabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

class LineRenderer : public Component {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f};
    bool useWorldSpace = true;
    int numCapVertices = 0; // round caps with this many extra vertices per end (0: square ends)

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position); // ignored (with a warning) out of range
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& positions);
    const std::vector<glm::vec3>& Positions() const { return positions_; }

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    std::vector<glm::vec3> positions_;
    std::shared_ptr<Material> material_;
    int registryIndex_ = -1;
};
