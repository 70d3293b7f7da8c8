// World-space texts → glyph quads, far to near.
#include "platform/core/GameObject.h"
#include "platform/render/FrameSources.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextDraw.h"
#include "platform/render/WorldText.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

void GatherWorldTexts(Scene& scene, RenderFrame& frame) {
    const auto& texts = RenderWorld::Of(scene).WorldTexts();
    if (texts.empty()) return;
    // Static so the capacity is reused between frames; clear() drops the pointers of the previous
    // call.
    static std::vector<std::pair<float, WorldText*>> order;
    order.clear();
    const glm::vec3 eye = frame.camera.position, forward = frame.camera.Forward();
    // Depth is measured along the view direction, not in a straight line: a label 4 ahead and 3 to
    // the side gets 4, not 5.
    for (WorldText* t : texts)
        if (!t->text.empty() && t->style.color.a > 0.f)
            order.push_back({glm::dot(t->transform().Position() - eye, forward), t});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    TextEngine& engine = TextEngine::Shared();
    for (const auto& [depth, t] : order) {
        // Behind the camera; skipped before Layout, so it costs no layout work.
        if (depth < 0.f) continue;
        const TextLayout& layout = t->Layout(engine);
        glm::mat4 model;
        if (t->billboard) {
            const glm::mat4 facing = glm::mat4_cast(frame.camera.rotation);
            // Read right to left: scale, turn with the camera, then move. The object's own
            // rotation is left out.
            model = glm::translate(glm::mat4(1.f), t->transform().Position()) * facing *
                    glm::scale(glm::mat4(1.f), t->transform().LossyScale());
        } else {
            model = t->transform().LocalToWorld();
        }
        // Applied before the model's scale and rotation: a rectSize of {3, 0.6} shifts the text by
        // (-1.5, -0.3) in label units.
        model = glm::translate(model, glm::vec3(-t->rectSize * 0.5f, 0.f)); // centre the rect
        TextDraw::AddWorldText(frame.worldQuads, engine, layout, model, t->style.color);
    }
}
