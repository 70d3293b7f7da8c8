// CompletedWindow: the reward screen of a finished level. It shows the leaderboard climb first (when
// it has one), then cross-fades to the reward group, where a needle swings over multiplier zones.
// The claim button pays the level reward times the zone under the needle, the next button pays it
// once; the amount counts down and the HUD comes back.
//
//   CurrencyController::Instance->GenerateLevelReward(level);   // the offer first...
//   CompletedWindow::Instance->OpenAnimated();                  // ...then the window
//
// CompletedWindowOpener opens it after the completing upgrade's fireworks. Group 0 is the reward
// group, group 1 the leaderboard group. Cost: two text updates per frame while the needle swings.
#pragma once

#include "platform/core/Event.h"
#include "ui/windows/UIWindowGroups.h"

#include <cstdint>

class CurrencyView;
class FakeLeaderboard;
class HyperCasualButton;
class TapOnTimeView;
class Text;

class CompletedWindow : public UIWindowGroups {
public:
    static inline CompletedWindow* Instance = nullptr;
    static constexpr int RewardGroup = 0, LeaderboardGroup = 1;
    static constexpr float LeaderboardPause = 1.5f; // unscaled seconds after the climb
    static constexpr float CountDownTime = 1;

    // Scene data.
    Text* levelText = nullptr;
    CurrencyView* rewardView = nullptr;
    HyperCasualButton* multiRewardButton = nullptr;
    Text* multiRewardButtonMultiplier = nullptr;
    HyperCasualButton* nextButton = nullptr;
    ::FakeLeaderboard* FakeLeaderboard = nullptr; // optional
    TapOnTimeView* tapOnTimeView = nullptr;

    void OnMultiRewardButtonClick();
    void OnNextButtonClick();
    void ShowRawardGroup();
    void ShowRawardGroupNow();
    void ShowFakeLeaderboardGroup();
    void UpdateInfo() {}

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void Open() override;
    void SignEvents() override;
    void RemoveEvents() override;

private:
    void OnFinishButtonClick(uint64_t paid);
    bool CanClaim() const;

    Connection claimClick, nextClick;
};

// Opens the completed window for each completed level: after the fireworks of the completing upgrade
// have burst, with the reward and the advertisement multiplier drawn first so the offer is not 0. A
// game that loads a complete level (stopped on the map) gets the map again once it is ready.
class CompletedWindowOpener : public Component {
public:
    float delayAfterFireworks = 0.6f; // seconds for the last sparks (scene data)

    void OnStart() override;
    void OnDestroy() override;

private:
    Routine OpenAfterFireworks(int level);
    Routine OfferNextLevel();

    Connection completed, ready;
    RoutineHandle opening, offering;
};
