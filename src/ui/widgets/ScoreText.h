// ScoreText: a floating "+amount" text over the scene that rises, shrinks and fades, then destroys
// itself; it turns to face the main camera every frame.
//
//   ScoreTextSpawner::Instance->ShowWorldText(customer->transform().Position() + up * 2, "+" + price);
//
// Its tweens have the text as id. The object lives exactly as long as its animation.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

class Image;
class Text;

class ScoreText : public Component {
public:
    ::Text* text = nullptr; // world text
    Image* icon = nullptr;  // optional
    float moveUpDistance = 2;
    float animTime = 0.5f;
    float scale = 0.5f;

    void SetTextAndPlay(glm::vec3 position, glm::vec4 colour, const std::string& value);
    void PlayLocal(glm::vec3 position);
    void Initialize(); // deactivates it

    void Update() override;
    void OnDestroy() override;
};
