/*
 * Creates UI elements in layers, the bigger ones made from the smaller. Rect and Stretch add a
 * named child with a placed RectTransform; Shape puts an Image on such a child and Caption a Text.
 * Button joins a Shape and a Caption and hands both to a HyperCasualButton, and TextButton then
 * ties that caption to a string key through Localize. The returned pointers refer to components on
 * scene objects, so callers go on adjusting them after the call.
 */
#include "scene/UiKit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/LocalizedText.h"

namespace UiKit {

RectTransform* Rect(Scene& scene, Transform* parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject* go = scene.CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Place(anchor, pivot, position, size);
    return rt;
}

RectTransform* Stretch(Scene& scene, Transform* parent, const std::string& name, glm::vec2 insetMin,
                       glm::vec2 insetMax) {
    GameObject* go = scene.CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch(insetMin, insetMax);
    return rt;
}

Image* Shape(Scene& scene, Transform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
             glm::vec2 position, glm::vec2 size, glm::vec4 color, float radius) {
    RectTransform* rt = Rect(scene, parent, name, anchor, pivot, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    // Any negative radius picks the circle; 0 still goes to RoundedRect.
    image->sprite = radius < 0 ? Sprite::Circle() : Sprite::RoundedRect(radius);
    image->color = color;
    return image;
}

Text* Caption(RectTransform* rt, const std::string& text, float fontSize, glm::vec4 color,
              TextAnchor alignment, bool bold) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->bold = bold;
    t->wrap = false;
    // A caption lies over its button, so it must not take the touch meant for the image below.
    t->raycastTarget = false;
    return t;
}

Text* Caption(Scene& scene, Transform* parent, const std::string& name, const std::string& text,
              float fontSize, glm::vec4 color, TextAnchor alignment, bool bold) {
    return Caption(Stretch(scene, parent, name), text, fontSize, color, alignment, bold);
}

HyperCasualButton* Button(Scene& scene, Transform* parent, const std::string& name, const std::string& label,
                          glm::vec4 color, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                          glm::vec2 size, float fontSize) {
    // Corners scale with the height: a button 100 units tall gets a radius of 30.
    Image* image = Shape(scene, parent, name, anchor, pivot, position, size, color, size.y * 0.3f);
    auto* button = image->gameObject()->AddComponent<HyperCasualButton>();
    button->baseRect = image->rectTransform();
    button->images = {image};
    // An empty label builds no caption, which lets a caller lay out its own, as UpgradeButton does
    // in UpgradePanelBuilder.cpp.
    if (!label.empty()) {
        Text* caption =
            Caption(scene, &image->transform(), "Label", label, fontSize, White, TextAnchor::MiddleCenter,
                    /*bold=*/true);
        button->Text = caption;
        button->texts = {caption};
    }
    return button;
}

Text* Localize(Text* text, const std::string& key, bool isData) {
    // Null passes straight through, so a caption that may be missing can be given without a check.
    if (!text) return text;
    auto* l = text->gameObject()->AddComponent<LocalizedText>();
    l->text = text;
    l->key = key;
    l->isData = isData;
    // Runs last, once text, key and isData are set, so the caption shows its string right away.
    l->Refresh();
    return text;
}

HyperCasualButton* TextButton(Scene& scene, Transform* parent, const std::string& name,
                              const std::string& key, glm::vec4 color, glm::vec2 anchor, glm::vec2 pivot,
                              glm::vec2 position, glm::vec2 size, float fontSize) {
    // The key doubles as the first label so that Button makes a caption at all; Localize then
    // takes that caption over.
    HyperCasualButton* b = Button(scene, parent, name, key, color, anchor, pivot, position, size, fontSize);
    Localize(b->Text, key);
    return b;
}

RectTransform* Badge(Scene& scene, HyperCasualButton& button, float diameter) {
    // Centred on its pivot and pulled in from the corner by a fifth of its diameter. At 50 units
    // the centre sits 10 inside both edges and the dot sticks out by 15.
    Image* dot = Shape(scene, &button.transform(), "Indicator", {1, 1}, {0.5f, 0.5f},
                       {-diameter * 0.2f, -diameter * 0.2f}, {diameter, diameter}, Alert, -1);
    dot->raycastTarget = false;
    dot->gameObject()->SetActive(false);
    button.indicator = dot->rectTransform();
    return button.indicator;
}

} // namespace UiKit
