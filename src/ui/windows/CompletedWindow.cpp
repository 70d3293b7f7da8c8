/*
 * Runs the end of a level, from the completion event to the next level's map or the HUD. The
 * opener waits out the fireworks, draws the reward and opens the window; the window then shows its
 * groups and follows the needle until one button is clicked. CanClaim is the gate shared by Update
 * and both click handlers, and OnFinishButtonClick closes it before the amount counts down.
 * Callbacks that run later hold a Ref to the window and do nothing once it is gone.
 */
#include "ui/windows/CompletedWindow.h"

#include "core/LevelController.h"
#include "core/VelorinManager.h"
#include "economy/CurrencyController.h"
#include "effects/ParticlesController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/UI.h"
#include "ui/windows/FakeLeaderboard.h"
#include "ui/windows/HUD.h"
#include "ui/windows/MainMenu.h"
#include "ui/windows/TapOnTimeView.h"
#include "util/Utilities.h"

#include <string>

namespace {
std::string Claim(uint64_t multiplier) {
    return Utilities::Format("Claim x{0}", std::to_string(multiplier));
}
} // namespace

void CompletedWindow::OnCreate() {
    Instance = this;
    UIWindowGroups::OnCreate();
}

void CompletedWindow::OnDestroy() {
    UIWindowGroups::OnDestroy();
    // Cleared only while it still points here, so a window created in the meantime keeps its
    // registration.
    if (Instance == this) Instance = nullptr;
}

// The claim button's interactive flag is the only record of whether the reward is still open.
// Without that button nothing can be claimed, through the next button either.
bool CompletedWindow::CanClaim() const {
    return multiRewardButton && multiRewardButton->isInteractive;
}

void CompletedWindow::Open() {
    if (UI::Instance) UI::Instance->ShowDimmer();
    if (multiRewardButton) multiRewardButton->Activate(); // wobble, then interactive
    const CurrencyController* cc = CurrencyController::Instance;
    if (multiRewardButtonMultiplier)
        multiRewardButtonMultiplier->SetText(Claim(cc ? cc->AdRewardMultiplier : 0));
    if (tapOnTimeView) tapOnTimeView->PlayArrow();
    if (!FakeLeaderboard) {
        ShowGroup(RewardGroup);
        return;
    }
    ShowGroup(LeaderboardGroup);
    Ref<CompletedWindow> self(this);
    FakeLeaderboard->Play([self] {
        if (!self) return;
        // Drops a pause still pending from an earlier showing, so that the switch to the reward
        // group happens once.
        Tweens::Kill(self.Get());
        Tweens::DelayedCall(
            LeaderboardPause,
            [self] {
                if (self) self->ShowGroup(RewardGroup, 0.2f);
            },
            /*unscaled=*/true)
            .SetId(self.Get());
    });
}

// Rewrites both texts each frame while the claim is open. With a level reward of 50 and the needle
// on zone 3 they read "Claim x3" and "+150". It has to stop after a claim, or it would overwrite
// the count-down in the same reward view.
void CompletedWindow::Update() {
    if (!tapOnTimeView || !CanClaim()) return;
    const int m = tapOnTimeView->GetCurrentMultiplier();
    const CurrencyController* cc = CurrencyController::Instance;
    const uint64_t reward = cc ? cc->LevelReward * static_cast<uint64_t>(m) : 0;
    if (multiRewardButton->Text) multiRewardButton->Text->SetText(Claim(static_cast<uint64_t>(m)));
    // The plain amount, not abbreviated, and not the amount the view counts from.
    if (rewardView && rewardView->textField)
        rewardView->textField->SetText(Utilities::Format("+{0}", std::to_string(reward)));
}

void CompletedWindow::SignEvents() {
    // Signing again first drops the old connections, so one click does not run a handler twice.
    claimClick.Disconnect();
    nextClick.Disconnect();
    if (multiRewardButton)
        claimClick = multiRewardButton->onClicked.Subscribe([this] { OnMultiRewardButtonClick(); });
    if (nextButton) nextClick = nextButton->onClicked.Subscribe([this] { OnNextButtonClick(); });
}

// Clear empties the buttons' whole listener lists, including listeners added elsewhere.
void CompletedWindow::RemoveEvents() {
    if (multiRewardButton) multiRewardButton->onClicked.Clear();
    claimClick.Disconnect();
    if (nextButton) nextButton->onClicked.Clear();
    nextClick.Disconnect();
}

void CompletedWindow::OnMultiRewardButtonClick() {
    if (!CanClaim()) return; // one claim per showing
    const int m = tapOnTimeView ? tapOnTimeView->GetCurrentMultiplier() : 1;
    // A zone table with a gap yields -1: pay the plain reward rather than a wrapped product.
    const uint64_t multiplier = m > 0 ? static_cast<uint64_t>(m) : 1;
    CurrencyController* cc = CurrencyController::Instance;
    if (cc) cc->AddLevelReward(multiplier);
    // The amount passed on is the same product that was just paid, so a reward of 50 at multiplier
    // 3 counts down from 150. Without a currency controller it is 0.
    OnFinishButtonClick(cc ? cc->LevelReward * multiplier : 0);
    if (tapOnTimeView) tapOnTimeView->IsActive = false;
}

void CompletedWindow::OnNextButtonClick() {
    if (!CanClaim()) return; // the claim button already paid
    CurrencyController* cc = CurrencyController::Instance;
    if (cc) cc->AddLevelReward(1);
    OnFinishButtonClick(cc ? cc->LevelReward : 0);
    if (tapOnTimeView) tapOnTimeView->IsActive = false;
}

void CompletedWindow::OnFinishButtonClick(uint64_t paid) {
    // Comes first so that a second click on either button fails CanClaim while the count-down is
    // still running.
    if (multiRewardButton) multiRewardButton->Deactivate(); // also freezes the texts
    // The level's last line: this payment is the gold the next level starts with, and the map follows.
    LevelController* controller = LevelController::Instance;
    // Decided now and captured, because the callback below may run only after the count-down.
    const bool levelDone = controller && controller->IsLevelComplete();
    if (levelDone) controller->rewardForNextLevel = paid;
    Ref<CompletedWindow> self(this);
    const auto done = [self, levelDone] {
        if (!self) return;
        // On to the next level's map, or back to the game: opening either closes this window.
        const LevelController* lc = LevelController::Instance;
        // After a finished level 4 the map opens for level 5. If the level is not complete or
        // there is no map, the HUD opens, and without a HUD the window closes itself.
        if (levelDone && lc && MainMenu::Instance)
            MainMenu::Instance->ShowLevel(lc->levelNumber + 1);
        else if (HUD::Instance)
            HUD::Instance->OpenAnimated();
        else
            self->CloseAnimated();
        if (UI::Instance) UI::Instance->HideDimmer();
    };
    // Without a reward view there is nothing to count down, so the move onward happens at once.
    if (rewardView) {
        rewardView->lastAmount = paid; // the count-down starts at what was paid
        rewardView->SetText(0, CountDownTime, done);
    } else
        done();
}

void CompletedWindow::ShowRawardGroup() {
    ShowGroup(RewardGroup, 0.2f);
}
void CompletedWindow::ShowRawardGroupNow() {
    ShowGroup(RewardGroup);
}
void CompletedWindow::ShowFakeLeaderboardGroup() {
    ShowGroup(LeaderboardGroup);
}

// ---- opener ----

void CompletedWindowOpener::OnStart() {
    // Both handlers stop their previous routine before starting a new one, so a repeated event
    // cannot leave two of them running. The ready event is followed even when there is no level
    // controller.
    ready = VelorinManager::OnReady.Subscribe([this] {
        StopRoutine(offering);
        offering = StartRoutine(OfferNextLevel());
    });
    LevelController* controller = LevelController::Instance;
    if (!controller) return;
    completed = controller->OnLevelComplete.Subscribe([this](int level) {
        StopRoutine(opening);
        opening = StartRoutine(OpenAfterFireworks(level));
    });
}

void CompletedWindowOpener::OnDestroy() {
    // The handlers capture this object, so they must not outlive it.
    completed.Disconnect();
    ready.Disconnect();
}

Routine CompletedWindowOpener::OfferNextLevel() {
    co_await NextFrame{}; // after the HUD the ready game opens, which the map then closes
    const LevelController* controller = LevelController::Instance;
    // Offers the map only when the controller is set to move on from a complete level and the
    // loaded level really is complete; otherwise the game stays as it is.
    if (controller && controller->moveOnFromCompleteLevel && controller->IsLevelComplete() &&
        MainMenu::Instance)
        MainMenu::Instance->ShowLevel(controller->levelNumber + 1);
}

Routine CompletedWindowOpener::OpenAfterFireworks(int level) {
    co_await NextFrame{}; // the upgrade's own listeners start the fireworks in the same call
    const ParticlesController* particles = ParticlesController::Instance;
    // Waits for as long as the fireworks' own routine runs. Without particles or fireworks only
    // the fixed delay below remains.
    if (const ::Fireworks* fw = particles ? particles->Fireworks.Get() : nullptr)
        co_await WaitWhile{[this, fw] { return scene().Routines().IsRunning(fw->fireworksCor); }};
    co_await WaitSeconds{delayAfterFireworks};
    // Drawn before opening, because Open reads the advertisement multiplier and Update the level
    // reward.
    if (CurrencyController* cc = CurrencyController::Instance) {
        cc->GenerateLevelReward(static_cast<uint64_t>(level));
        cc->GenerateAdRewardMultiplier();
    }
    if (CompletedWindow::Instance) CompletedWindow::Instance->OpenAnimated();
}
