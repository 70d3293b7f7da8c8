// GameOverWindow: a modal window with a continue and a next button. Nothing in the game opens it yet;
// the next button closes it, the continue button has no action of its own.
//
//   GameOverWindow::Instance->SetNoVideo();     // only the next button
//   GameOverWindow::Instance->OpenAnimated();
#pragma once

#include "platform/core/Event.h"
#include "ui/windows/ModalWindow.h"

class HyperCasualButton;

class GameOverWindow : public ModalWindow<GameOverWindow> {
public:
    HyperCasualButton* continueButton = nullptr; // scene data
    HyperCasualButton* nextButton = nullptr;

    void OnNextButtonClick();
    void SetVideo();   // continue and next
    void SetNoVideo(); // next only

    void SignEvents() override;
    void RemoveEvents() override;

private:
    Connection nextClick;
};
