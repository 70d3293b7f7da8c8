// ProgressBar: a continuous bar with an optional caption. Sliced bars stretch the fill's rect by its
// anchors (and get thinner instead of narrower near empty); filled bars use the image's fill amount.
//
//   bar->UpdateFillNow(0.4f);        // at once
//   bar->UpdateFillAnimated(0.8f);   // pops the bar and slides the fill over fillDuration
//   if (bar->IsFull()) bar->ShowText();
//
// Tweens: the fill's slide has the fill image as id, the pop has the fill's parent rect as id.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec4.hpp>
#include <string>

class Image;
class RectTransform;
class Text;

class ProgressBar : public Component {
public:
    enum class Type { Sliced = 0, Filled = 1 };
    enum class Direction { LeftToRight = 0, RightToLeft = 1 };

    Image* fill = nullptr;
    float fillDuration = 1;
    glm::vec4 highlightColor{1, 0, 1, 1};
    ::Text* text = nullptr;
    Type type = Type::Sliced;
    Direction direction = Direction::LeftToRight;
    float value = 0;
    RectTransform* fillRect = nullptr; // captured on creation
    RectTransform* fillArea = nullptr; // the fill's parent, captured on creation
    glm::vec4 initialColor{1};

    bool IsFull() const { return value > 0.99f; }
    Type CurrentType() const { return type; }
    Direction CurrentDirection() const { return direction; }
    std::string Text() const;
    void SetText(const std::string& s);

    void UpdateFillNow(float normalizedValue);
    void UpdateFillAnimated(float normalizedValue);
    void ShowText();
    void HideText();
    void ShowProgressBarNow();
    void HideProgressBarNow();
    void SetType(Type t);
    void SetDirection(Direction d);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void FixScale(float v);
    void PlayPop();
    void Reinitialise();
};
