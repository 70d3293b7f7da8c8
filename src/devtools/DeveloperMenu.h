// DeveloperMenu: a "DevMenu" button at the left edge, while DevMode is on, that toggles a
// small box of named actions; its one action, "Logs", opens and closes the log console.
//
//   go->AddComponent<DeveloperMenu>()->AddButton("Reload", [] { ... });
//
// Drawn with the debug GUI every frame (nothing headless). Cost: a few widgets per frame.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class DeveloperMenu : public Component {
public:
    bool isVisible = false;
    std::vector<std::pair<std::string, std::function<void()>>> buttons;

    void AddButton(std::string name, std::function<void()> action);

    void OnStart() override;
    void Update() override;
};
