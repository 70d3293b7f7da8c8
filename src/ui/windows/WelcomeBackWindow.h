// WelcomeBackWindow: the modal card after time away — how long, what each line earned, the total,
// and the cap when it was reached; when nothing was earned because no line runs by itself, what would
// make one run. Its button opens the HUD again (which closes it, as every window's way back).
// WelcomeBackOpener (on the canvas) opens it for each payment, once the HUD is up and no tutorial runs.
//
//   WelcomeBackWindow::Instance->Show(payment);   // fills the texts, then OpenAnimated
//
// Texts: WelcomeBackTexts.h. Cost: nothing per frame; the opener one check per frame.
#pragma once

#include "core/OfflineEarnings.h"
#include "platform/core/Event.h"
#include "ui/windows/ModalWindow.h"

#include <optional>

class HyperCasualButton;
class Text;

class WelcomeBackWindow : public ModalWindow<WelcomeBackWindow> {
public:
    // Scene data.
    Text* titleText = nullptr;
    Text* awayText = nullptr;
    Text* linesText = nullptr; // one row per bought line
    Text* totalText = nullptr;
    Text* noteText = nullptr; // the cap, or what would make a line run
    HyperCasualButton* button = nullptr;
    Text* buttonText = nullptr;

    void Show(const OfflineEarnings::Payment& payment);

    void Open() override;
    void Close() override;
    void SignEvents() override;
    void RemoveEvents() override;

private:
    Connection click;
    bool earned = false;
    bool dimmed = false; // this window dimmed the scene
};

class WelcomeBackOpener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::optional<OfflineEarnings::Payment> pending;
    Connection returned;
};
