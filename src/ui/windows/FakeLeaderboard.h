// FakeLeaderboard: the made-up leaderboard of the completed window. The player's rank lives on the
// device ("fake.lb.rank" in the preferences store) and moves by a random number of places at every
// showing; the rows around it get made-up names and country icons. The list scrolls while a floating
// copy of the player's row counts from the old rank to the new one.
//
//   leaderboard->Play([] { ... });       // initialises (moves the rank) when needed, then plays
//   int rank = leaderboard->CurrentRank();
//
// Tweens: the scroll view as id for the scroll, each counter for its count, the own transform for
// Show/Hide. Cost: O(rows) per initialisation.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

class GameObject;
class Image;
class ScrollRect;
class Text;

struct PlayerInfo {
    Sprite Country;
    std::string Username;
};

// The leaderboard's data asset.
struct LeaderBoardData {
    // Ranks stay within 1..MaxRank, so that no climb or fall overflows.
    static constexpr int MaxRank = 10'000'000;
    static constexpr int MaxRankDecrement = 1'000'000;

    std::string playerName = "You";
    std::string usernamesText; // one name per line
    std::vector<Sprite> countries;
    Sprite rankUpSprite, rankDownSprite;
    glm::vec4 rankUpColor{1}, rankDownColor{1};
    float rankCounterAnimationDuration = 1.5f;
    float popupAppearDuration = 0.3f, popupDisappearDuration = 0.3f;
    int minInitialRankPosition = 500, maxInitialRankPosition = 1000; // upper bound excluded
    glm::ivec2 rankDecrement{20, 60};

    const std::string& PlayerName() const { return playerName; }
    int MinInitialRank() const { return minInitialRankPosition; }
    int MaxInitialRank() const { return maxInitialRankPosition; }
    float RankCounterAnimationDuration() const { return rankCounterAnimationDuration; }
    float PopupShowAnimationDuration() const { return popupAppearDuration; }
    float PopupHideAnimationDuration() const { return popupDisappearDuration; }
    // Between the smaller and the larger component, both included.
    int RandomRankDecrement() const;
    PlayerInfo CreatePlayerInfo();

private:
    std::vector<std::string> _usernames; // usernamesText split on first use (empty names kept)
};

// A number shown through `format`, set at once or counted to over a duration (shown rounded down).
class Counter : public Component {
public:
    std::string format = "{0}";
    Text* label = nullptr;
    int value = 0;

    void SetCount(int newValue, float duration);
    void SetCountQuiet(int newValue);
    int GetCount() const { return value; }

    void OnDestroy() override;

private:
    void Show(int shown);
    float shownValue = 0;
};

class FakeLeaderboardItem : public Component {
public:
    GameObject* content = nullptr; // the row's visuals
    Image* icon = nullptr;
    Text* username = nullptr;
    Counter* RankCounter = nullptr;

    void Initialize(const PlayerInfo& info, int rank);
    void SetPlayerInfo(const PlayerInfo& info);
    void SetIconColor(glm::vec4 color);
    void ShowContent();
    void HideContent();
    // Back to the icon's own colour: a row that was the player's last time is someone else's now.
    void ResetIconColor() { SetIconColor(initialIconColor); }

    void OnCreate() override;

private:
    glm::vec4 initialIconColor{1};
};

class FakeLeaderboard : public Component {
public:
    static constexpr const char* saveKey = "fake.lb.rank";

    // Scene data.
    LeaderBoardData data;
    std::vector<FakeLeaderboardItem*> items; // top to bottom; at least 3
    FakeLeaderboardItem* frontPlayerItem = nullptr;
    ScrollRect* scrollRect = nullptr;
    bool isUp = true;

    FakeLeaderboardItem* targetPlayerItem = nullptr;
    bool isInitialized = false;
    glm::vec3 initialScale{1};
    int PreviousRank = 0;

    // The stored rank (held to 1..MaxRank, with one warning), or a fresh random one in the initial range
    // while none is stored.
    int CurrentRank() const;

    void Play(std::function<void()> onComplete);
    void Play(bool up, std::function<void()> onComplete);
    void Initialize(bool up);
    void Initialize() { Initialize(isUp); }
    void Show();
    void Hide();
    void ResetRank();
    void ShowFrontPlayerItem();
    void HideFrontPlayerItem();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void PlayScroll(bool up, std::function<void()> end);
    mutable std::optional<int> warnedRank; // the out-of-range stored rank already warned about
};
