/*
 * Wires the next button to closing the window and picks which of the two buttons are visible. The
 * subscription in nextClick is dropped before each new signing, so signing twice leaves one
 * listener.
 */
#include "ui/windows/GameOverWindow.h"

#include "platform/core/GameObject.h"
#include "ui/widgets/HyperCasualButton.h"

void GameOverWindow::SignEvents() {
    nextClick.Disconnect();
    if (nextButton) nextClick = nextButton->onClicked.Subscribe([this] { OnNextButtonClick(); });
}

void GameOverWindow::RemoveEvents() {
    if (nextButton) nextButton->onClicked.Clear();
    nextClick.Disconnect();
}

void GameOverWindow::OnNextButtonClick() {
    CloseAnimated();
    // Further clicks during the closing animation are ignored until SignEvents runs again.
    nextClick.Disconnect();
}

void GameOverWindow::SetVideo() {
    if (continueButton) continueButton->gameObject()->SetActive(true);
    if (nextButton) nextButton->gameObject()->SetActive(true);
}

void GameOverWindow::SetNoVideo() {
    if (continueButton) continueButton->gameObject()->SetActive(false);
    if (nextButton) nextButton->gameObject()->SetActive(true);
}
