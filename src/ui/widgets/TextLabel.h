// TextLabel: a Text as the line model writes and tints it (a placeholder's price label), through
// ITextLabel. Put it on the object of the Text it drives.
//
//   line->placeholder.priceText = go->AddComponent<TextLabel>();   // finds the Text on its object
//
// Cost: plain forwarding.
#pragma once

#include "platform/core/Component.h"
#include "station/ITextLabel.h"

class Text;

class TextLabel : public Component, public ITextLabel {
public:
    ::Text* text = nullptr; // the Text on the own object when not set

    void SetText(const std::string& value) override;
    glm::vec4 Color() const override;
    void SetColor(const glm::vec4& color) override;

    void OnCreate() override;
    void OnDestroy() override;
};
