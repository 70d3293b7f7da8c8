/*
 * Fills the card from an offline payment and opens it. The opener stores a payment when OnReturn
 * delivers it and polls each frame until the card may appear; Show then writes the texts and
 * starts the opening, which calls SignEvents and Open. The button opens the HUD, whose OnOpen
 * event closes the card.
 */
#include "ui/windows/WelcomeBackWindow.h"

#include "core/LevelController.h"
#include "effects/SoundController.h"
#include "platform/ui/Text.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/windows/HUD.h"
#include "ui/windows/WelcomeBackTexts.h"

namespace {
void Write(Text* field, const std::string& text) {
    if (field) field->SetText(text);
}
} // namespace

void WelcomeBackWindow::Show(const OfflineEarnings::Payment& p) {
    // Set before OpenAnimated, because Open reads it to decide on the coin sound.
    earned = p.gold > 0;
    Write(titleText, WelcomeBackTexts::Title());
    Write(awayText, WelcomeBackTexts::Away(p.awaySeconds));
    std::string rows;
    for (const OfflineEarnings::LinePayment& l : p.lines) {
        // Lines that do not run alone get no row, so the text can be empty.
        if (!l.rate.RunsAlone()) continue;
        if (!rows.empty()) rows += '\n';
        rows += WelcomeBackTexts::Line(l.lineId, l.gold);
    }
    Write(linesText, rows);
    Write(totalText, earned ? WelcomeBackTexts::Total(p.gold) : "");
    // The missing automation is tested first and wins over the cap; with neither, the note is
    // cleared so that no earlier text remains.
    Write(noteText, !p.AnyLineRuns() ? WelcomeBackTexts::NothingEarned()
                    : p.capped       ? WelcomeBackTexts::Capped(p.paidSeconds)
                                     : "");
    Write(buttonText, earned ? WelcomeBackTexts::Collect() : WelcomeBackTexts::Continue());
    OpenAnimated();
}

void WelcomeBackWindow::Open() {
    ModalWindow::Open();
    dimmed = true;
    SoundController::Play(GameSound::Chime);
    if (earned) SoundController::Play(GameSound::Coin);
}

// Only its own dimming: the close before the first frame must leave the loading window's alone.
void WelcomeBackWindow::Close() {
    if (dimmed) ModalWindow::Close();
    dimmed = false;
}

void WelcomeBackWindow::SignEvents() {
    // Dropping the old connection first keeps one click from being handled twice when the window
    // is opened again while open.
    click.Disconnect();
    if (button)
        click = button->onClicked.Subscribe([] {
            if (HUD::Instance) HUD::Instance->OpenAnimated(); // closes this one
        });
}

void WelcomeBackWindow::RemoveEvents() {
    click.Disconnect();
}

void WelcomeBackOpener::OnEnable() {
    returned.Disconnect();
    returned =
        OfflineEarnings::OnReturn.Subscribe([this](const OfflineEarnings::Payment& p) { pending = p; });
}

void WelcomeBackOpener::OnDisable() {
    returned.Disconnect();
}

// The HUD's first opening (the publisher's ready) would close a window shown before it.
void WelcomeBackOpener::Update() {
    // The payment stays pending while any of these conditions fails, and is tried again next
    // frame.
    if (!pending || !WelcomeBackWindow::Instance || !HUD::Instance || !HUD::Instance->IsOpen()) return;
    if (LevelController::Instance && LevelController::Instance->IsTutorialRunning()) return;
    WelcomeBackWindow::Instance->Show(*pending);
    pending.reset();
}
