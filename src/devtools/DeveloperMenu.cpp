/*
 * Redraws the menu every frame and runs an action in the same pass that sees its button pressed.
 * AddButton and Update share one list, and the rows are sized from its length in that frame.
 */
#include "devtools/DeveloperMenu.h"
#include "devtools/DevMode.h"

#include "platform/debug/DebugGui.h"
#include "platform/debug/LogConsole.h"

void DeveloperMenu::AddButton(std::string name, std::function<void()> action) {
    buttons.emplace_back(std::move(name), std::move(action));
}

void DeveloperMenu::OnStart() {
    AddButton("Logs", [] { LogConsole::Toggle(); });
}

void DeveloperMenu::Update() {
    // Leaves isVisible alone, so a box that was open shows again when the tools come back on.
    if (!DevMode::On()) return;
    const glm::vec2 screen = DebugGui::ScreenSize();
    const float w = screen.x, h = screen.y;
    // At the left edge, half-way down: over no button of the game (the gear is top right).
    if (DebugGui::Button({0, h / 2, 100, 50}, "DevMenu")) isVisible = !isVisible;
    if (!isVisible) return;

    const float boxW = w - w / 1.5f; // a third of the width
    const float x = static_cast<float>(static_cast<int>(w) / 2) - boxW / 2;
    const float y = static_cast<float>(static_cast<int>(h) / 10);
    DebugGui::Box({x, y, boxW, 200}, "Developer Menu");
    DebugGui::Label({x, y + 20, boxW, 20}, "DONT USE IF DONT KNOW!", true);
    const float n = static_cast<float>(buttons.size());
    // An empty list skips the loop, so the division by n is never reached with zero. Two buttons
    // get 100 each, and "Logs" is 40 wide.
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto& [name, action] = buttons[i];
        const float bw = 10.f * static_cast<float>(name.size());
        const float bh = 200.f / n;
        if (DebugGui::Button({x + (boxW - bw) / 2, y + 50 + bh * static_cast<float>(i), bw, bh}, name) &&
            action)
            action();
    }
}
