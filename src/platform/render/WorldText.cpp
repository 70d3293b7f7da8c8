/*
 * Keeps an enabled label in the scene's text list; Layout refreshes the label's own layout_ and
 * returns a reference to it.
 */
#include "platform/render/WorldText.h"

#include "platform/render/RenderWorld.h"

const TextLayout& WorldText::Layout(TextEngine& engine) {
    layout_.Update(engine, text, style, rectSize);
    return layout_;
}

void WorldText::OnEnable() {
    RenderWorld::Join(RenderWorld::Of(scene()).TextList(), this, registryIndex_);
}

void WorldText::OnDisable() {
    RenderWorld::Leave(RenderWorld::Of(scene()).TextList(), this, registryIndex_);
}
