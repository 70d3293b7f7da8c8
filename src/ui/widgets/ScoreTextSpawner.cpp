/*
 * Turns each payment into a floating text: the OnPaid handler builds the string, ShowWorldText or
 * ShowUIText picks the template and colour, and Spawn creates the object and starts its animation.
 * Instance is the spawner created last, and older ones ignore payments.
 */
#include "ui/widgets/ScoreTextSpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "sell/Costumer.h"
#include "ui/widgets/ScoreText.h"

void ScoreTextSpawner::OnCreate() {
    Instance = this;
    paid = Costumer::OnPaid.Subscribe([this](glm::vec3 at, const std::string& price) {
        if (Instance != this) return; // the newest spawner shows them
        std::string text = "+";
        text += price; // appended: g++ 12 warns falsely on "+" + string
        ShowWorldText(at + glm::vec3(0, 2, 0), text);
    });
}

void ScoreTextSpawner::OnDestroy() {
    paid.Disconnect();
    // A newer spawner may have taken over Instance and must keep it.
    if (Instance == this) Instance = nullptr;
}

ScoreText* ScoreTextSpawner::Spawn(const Template& t, glm::vec3 position, glm::vec4 colour,
                                   const std::string& value) {
    GameObject* go = scene().Instantiate(t, position, glm::quat(1, 0, 0, 0));
    auto* text = go->GetComponent<ScoreText>();
    // Without a ScoreText the new object has nothing to animate or remove it, so it is destroyed
    // here and the caller gets null.
    if (!text) {
        Log::Warning("ScoreTextSpawner: template '", t.name, "' makes no ScoreText");
        scene().Destroy(go);
        return nullptr;
    }
    text->SetTextAndPlay(position, colour, value);
    return text;
}

ScoreText* ScoreTextSpawner::ShowWorldText(glm::vec3 position, glm::vec4 colour, const std::string& value) {
    return Spawn(scoreTextWorldPrefab, position, colour, value);
}

ScoreText* ScoreTextSpawner::ShowWorldText(glm::vec3 position, const std::string& value) {
    return Spawn(scoreTextWorldPrefab, position, defaultColor, value);
}

ScoreText* ScoreTextSpawner::ShowUIText(glm::vec3 screenPosition, glm::vec4 colour,
                                        const std::string& value) {
    return Spawn(scoreTextUIPrefab, screenPosition, colour, value);
}
