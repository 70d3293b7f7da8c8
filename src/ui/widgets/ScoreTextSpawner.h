// ScoreTextSpawner: creates floating score texts from its templates; from its creation to its
// destruction it shows "+{price}" two units over every customer who pays (Costumer::OnPaid).
//
//   ScoreTextSpawner::Instance->ShowWorldText(position, "+120");
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

class ScoreText;

class ScoreTextSpawner : public Component {
public:
    static inline ScoreTextSpawner* Instance = nullptr;

    Template scoreTextWorldPrefab; // a ScoreText on its root
    Template scoreTextUIPrefab;
    glm::vec4 defaultColor{1, 1, 1, 1};

    // The created text, or null when the template makes none.
    ScoreText* ShowWorldText(glm::vec3 worldPosition, glm::vec4 colour, const std::string& value);
    ScoreText* ShowWorldText(glm::vec3 worldPosition, const std::string& value);
    ScoreText* ShowUIText(glm::vec3 screenPosition, glm::vec4 colour, const std::string& value);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Connection paid;
    ScoreText* Spawn(const Template& t, glm::vec3 position, glm::vec4 colour, const std::string& value);
};
