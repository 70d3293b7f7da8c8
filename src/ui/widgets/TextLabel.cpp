/*
 * Forwards text and colour to a Text, looked up on the own object unless one is already set;
 * without any, writes are dropped and the colour reads as opaque black.
 */
#include "ui/widgets/TextLabel.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

void TextLabel::OnCreate() {
    if (!text) text = gameObject()->GetComponent<::Text>();
}

// The id is the interface pointer, which with two base classes need not equal the component's own
// address.
void TextLabel::OnDestroy() {
    // The refused-purchase flash tweens through this label (its id).
    Tweens::Kill(static_cast<ITextLabel*>(this));
}

void TextLabel::SetText(const std::string& value) {
    if (text) text->SetText(value);
}

glm::vec4 TextLabel::Color() const {
    return text ? text->color : glm::vec4(0, 0, 0, 1);
}

void TextLabel::SetColor(const glm::vec4& color) {
    if (text) text->color = color;
}
