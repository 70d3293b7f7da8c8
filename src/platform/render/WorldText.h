// WorldText: a text label in the world (station levels, prices), set by the text engine and drawn
// as distance-field glyphs in the object's xy plane, facing a camera that looks along +z.
//
//   auto* label = go->AddComponent<WorldText>();
//   label->text = "等级 3";  label->style.size = 0.4f;  label->style.hAlign = HAlign::Center;
//   label->rectSize = {3, 0.6f};   // world units, centred on the object
//
// Cost: the layout is redone only when the text or style changes; four vertices per glyph per frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/text/TextLayout.h"

#include <string>

class WorldText : public Component {
public:
    WorldText() { style.size = 0.5f; }

    std::string text;
    TextStyle style;          // size in world units
    glm::vec2 rectSize{4, 1}; // world units; the rect is centred on the object
    bool billboard = false;   // turn to face the camera

    // Lays out now if needed (the renderer calls it each frame).
    const TextLayout& Layout(TextEngine& engine);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    TextLayout layout_;
    int registryIndex_ = -1;
};
