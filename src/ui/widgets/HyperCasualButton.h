// HyperCasualButton: the button of every window. Squashes when pressed, pops when released, tints
// its images and texts while pressed or disabled, can wobble its icon and show an indicator badge.
//
//   button->Text->SetText("Upgrade");
//   button->Deactivate();          // stop the wobble, dim (label still readable), ignore touches
//   button->ShowIndicator();
//
// Look tweens have the button as id (icon wobble: the icon); colours captured on creation, by index.
#pragma once

#include "platform/ui/Sprite.h"
#include "ui/widgets/BaseButton.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

class Image;
class SequenceRef;
class RectTransform;
class Text;

class HyperCasualButton : public BaseButton {
public:
    RectTransform* baseRect = nullptr;
    glm::vec2 scale{0.8f, 1.2f}; // x: pressed, y: release overshoot
    std::vector<Image*> images;
    std::vector<::Text*> texts;
    ::Text* Text = nullptr;
    glm::vec4 pressedColor{1, 0, 0, 1};
    // Disabled: a pale face under dark texts (5:1), so the label and price still read.
    glm::vec4 inactiveColor{0.8f, 0.8f, 0.83f, 1};
    glm::vec4 inactiveTextColor{0.3f, 0.3f, 0.35f, 1};
    bool shakeIcon = false;
    RectTransform* iconRect = nullptr;
    float shakePower = 10;
    RectTransform* indicator = nullptr;

    glm::vec3 initialScale{1};
    glm::quat initialIconRotation{1, 0, 0, 0};
    std::vector<glm::vec4> initialColorsImages, initialColorsTexts;

    Sprite FirstSprite() const;
    void SetFirstSprite(const Sprite& sprite);
    glm::vec4 Color() const;

    void PlayIconShake();
    void StopIconShake();
    void StopIconShakeNow();
    void Activate();
    void Deactivate();
    void ShowIndicator();
    void HideIndicator();

    void Down() override;
    void Up() override;
    void FailedUp() override;
    void ToInteractive() override;
    void ToNonInteractive() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Colour tweens of every image towards `color` and text towards `textColor`, or back to the
    // captured colours.
    void TweenColors(bool toCaptured, glm::vec4 color, glm::vec4 textColor, float duration, SequenceRef* seq,
                     bool& first);
    void TweenScale(glm::vec3 to, float duration, SequenceRef* seq, bool& first);
};
