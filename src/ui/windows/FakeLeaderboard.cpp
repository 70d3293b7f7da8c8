/*
 * Moves the player's stored rank and animates the move. Initialize draws the new rank, saves it,
 * numbers the rows around it and hides the player's own row; the floating copy stands in for that
 * row, starting at the old rank. Play then scrolls the list while the copy's counter runs to the
 * new rank, and at the end swaps the copy for the real row. It also clears isInitialized, so the
 * next Play moves the rank again.
 */
#include "ui/windows/FakeLeaderboard.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/save/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "util/Utilities.h"

#include <algorithm>
#include <cmath>

// ---- data ----

int LeaderBoardData::RandomRankDecrement() const {
    // Sorting the two components lets them be given in either order. The upper bound of Range is
    // excluded, hence hi + 1: {20, 60} yields 20 to 60.
    const int lo = std::min(rankDecrement.x, rankDecrement.y);
    const int hi = std::max(rankDecrement.x, rankDecrement.y);
    return Random::Range(lo, hi + 1);
}

PlayerInfo LeaderBoardData::CreatePlayerInfo() {
    // The split happens once, so later changes to usernamesText have no effect.
    if (_usernames.empty()) {
        size_t from = 0;
        for (;;) {
            const size_t at = usernamesText.find('\n', from);
            // The piece is stored before the end test, so the list holds at least one entry and
            // the random pick below has something to choose from. A trailing line break adds an
            // empty name.
            _usernames.push_back(
                usernamesText.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
    }
    PlayerInfo info;
    info.Username = _usernames[static_cast<size_t>(Random::Range(0, static_cast<int>(_usernames.size())))];
    if (!countries.empty())
        info.Country = countries[static_cast<size_t>(Random::Range(0, static_cast<int>(countries.size())))];
    return info;
}

// ---- counter ----

void Counter::Show(int shown) {
    if (label) label->SetText(Utilities::Format(format, std::to_string(shown)));
}

void Counter::SetCount(int newValue, float duration) {
    // Counting starts from the number on screen, fractions included, not from the previous target,
    // so a count interrupted halfway goes on without a jump. GetCount already returns the new
    // target while the label is still moving.
    const float from = shownValue;
    value = newValue;
    Tweens::Kill(this);
    const float to = static_cast<float>(newValue);
    Ref<Counter> self(this);
    Tweens::FromTo<float>(
        from, to,
        [self](const float& v) {
            if (!self) return;
            self->shownValue = v;
            self->Show(static_cast<int>(std::floor(v)));
        },
        duration)
        .SetEase(Ease::Linear)
        .SetId(this);
}

void Counter::SetCountQuiet(int newValue) {
    // A running count would overwrite the number on its next step.
    Tweens::Kill(this);
    value = newValue;
    shownValue = static_cast<float>(newValue);
    Show(newValue);
}

void Counter::OnDestroy() {
    Tweens::Kill(this);
}

// ---- row ----

void FakeLeaderboardItem::OnCreate() {
    // Has to be read before any tint is applied, since ResetIconColor returns to this colour.
    if (icon) initialIconColor = icon->color;
}

void FakeLeaderboardItem::Initialize(const PlayerInfo& info, int rank) {
    SetPlayerInfo(info);
    if (RankCounter) RankCounter->SetCountQuiet(rank);
}

void FakeLeaderboardItem::SetPlayerInfo(const PlayerInfo& info) {
    if (icon) icon->sprite = info.Country;
    if (username) username->SetText(info.Username);
}

void FakeLeaderboardItem::SetIconColor(glm::vec4 color) {
    if (icon) icon->color = color;
}

void FakeLeaderboardItem::ShowContent() {
    if (content) content->SetActive(true);
}

void FakeLeaderboardItem::HideContent() {
    if (content) content->SetActive(false);
}

// ---- leaderboard ----

void FakeLeaderboard::OnCreate() {
    // Hide shrinks the object to zero, so Show needs the original scale from here.
    initialScale = transform().LocalScale();
}

void FakeLeaderboard::OnDestroy() {
    Tweens::Kill(&transform());
    if (scrollRect) Tweens::Kill(scrollRect);
}

// Draws only while nothing is stored: every read would otherwise shift the seeded random numbers.
int FakeLeaderboard::CurrentRank() const {
    // The drawn rank is not saved here, so two calls with nothing stored can return different
    // ranks. Initialize therefore calls this once and stores the result of its move.
    if (!PrefsStore::Has(saveKey))
        return Random::Range(data.minInitialRankPosition, data.maxInitialRankPosition);
    const int stored = PrefsStore::GetInt(saveKey, 1);
    const int rank = std::clamp(stored, 1, LeaderBoardData::MaxRank);
    // A stored 0 is used as 1 and logged once; a different bad value is logged again.
    if (rank != stored && warnedRank != stored) {
        Log::Warning("FakeLeaderboard: the saved rank ", stored, " is outside 1..", LeaderBoardData::MaxRank,
                     "; using ", rank);
        warnedRank = stored;
    }
    return rank;
}

void FakeLeaderboard::Initialize(bool up) {
    isUp = up;
    const int r0 = CurrentRank();
    PreviousRank = r0;
    const int d = data.RandomRankDecrement();
    // Climbing means a smaller number: from 800 with a step of 40 a climb gives 760 and a fall
    // 840. From 15 the same climb stops at 1.
    const int rank = std::clamp(up ? r0 - d : r0 + d, 1, LeaderBoardData::MaxRank);
    // Saved before the animation, so an interrupted showing still keeps the move. PlayScroll also
    // reads its target back from the store.
    PrefsStore::SetInt(saveKey, rank);
    PrefsStore::Flush();

    const int rows = static_cast<int>(items.size());
    if (rows == 0) return;
    // A climb ends on the third row, or higher for the first ranks: rank 2 takes row index 1. A
    // fall ends on the third row from the bottom, index 7 of 10.
    int index = up ? (rank < 3 ? rank - 1 : 2) : rows - 3;
    // Near the top a fall would number the top rows 0 or below: the player's row moves up instead.
    index = std::clamp(std::min(index, rank - 1), 0, rows - 1);
    for (int i = 0; i < rows; ++i)
        if (FakeLeaderboardItem* row = items[static_cast<size_t>(i)]) {
            // With rank 760 at index 2 the rows read 758, 759, 760, 761 and so on.
            row->Initialize(data.CreatePlayerInfo(), rank - index + i);
            row->ResetIconColor(); // the player's row of the last showing is someone else's now
            row->ShowContent();
        }

    const PlayerInfo player{up ? data.rankUpSprite : data.rankDownSprite, data.playerName};
    const glm::vec4 tint = up ? data.rankUpColor : data.rankDownColor;
    targetPlayerItem = items[static_cast<size_t>(index)];
    if (targetPlayerItem) {
        targetPlayerItem->Initialize(player, rank);
        targetPlayerItem->SetIconColor(tint);
        // Leaves a gap in the list for the floating copy until the scroll ends.
        targetPlayerItem->HideContent();
    }
    ShowFrontPlayerItem();
    if (frontPlayerItem) {
        frontPlayerItem->Initialize(player, PreviousRank);
        frontPlayerItem->SetIconColor(tint);
    }
    // A climb scrolls from 0.25 to 1 and a fall from 0.75 to 0; PlayScroll supplies the end
    // values.
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(up ? 0.25f : 0.75f);
    isInitialized = true;
}

void FakeLeaderboard::Play(std::function<void()> onComplete) {
    if (!isInitialized) Initialize(isUp);
    Ref<FakeLeaderboard> self(this);
    PlayScroll(isUp, [self, onComplete = std::move(onComplete)] {
        if (!self) return;
        if (self->targetPlayerItem) self->targetPlayerItem->ShowContent();
        self->HideFrontPlayerItem();
        self->isInitialized = false;
        if (onComplete) onComplete();
    });
}

void FakeLeaderboard::Play(bool up, std::function<void()> onComplete) {
    // Changing direction initialises again, which moves the stored rank a second time.
    if (!isInitialized || up != isUp) Initialize(up);
    Play(std::move(onComplete));
}

void FakeLeaderboard::PlayScroll(bool up, std::function<void()> end) {
    const float duration = data.rankCounterAnimationDuration;
    if (scrollRect) {
        Tweens::Kill(scrollRect);
        Ref<ScrollRect> scroll(scrollRect);
        Tweens::Sequence()
            .SetId(scrollRect)
            .Append(
                Tweens::To<float>([scroll] { return scroll ? scroll->VerticalNormalizedPosition() : 0.f; },
                                  [scroll](const float& v) {
                                      if (scroll) scroll->SetVerticalNormalizedPosition(v);
                                  },
                                  up ? 1.f : 0.f, duration)
                    .SetEase(Ease::Linear))
            .AppendCallback(std::move(end));
    } else {
        // Without a scroll view the end callback still comes after the same duration, when the
        // counter has finished.
        Tweens::DelayedCall(duration, std::move(end));
    }
    if (frontPlayerItem && frontPlayerItem->RankCounter)
        frontPlayerItem->RankCounter->SetCount(CurrentRank(), duration);
}

void FakeLeaderboard::Show() {
    // Show and Hide share this id, so starting one stops the other midway and the scale continues
    // from where it stands.
    Tweens::Kill(&transform());
    UiTweens::Scale(gameObject(), initialScale, data.popupAppearDuration).SetId(&transform());
}

void FakeLeaderboard::Hide() {
    Tweens::Kill(&transform());
    UiTweens::Scale(gameObject(), glm::vec3(0), data.popupDisappearDuration).SetId(&transform());
}

void FakeLeaderboard::ResetRank() {
    // Changes only the stored rank; rows already numbered keep their ranks until the next
    // Initialize.
    PrefsStore::SetInt(saveKey, Random::Range(data.minInitialRankPosition, data.maxInitialRankPosition));
    PrefsStore::Flush();
}

void FakeLeaderboard::ShowFrontPlayerItem() {
    // The parent object is switched, not the item itself; an item without a parent is left as it
    // is.
    if (frontPlayerItem && frontPlayerItem->transform().Parent())
        frontPlayerItem->transform().Parent()->gameObject()->SetActive(true);
}

void FakeLeaderboard::HideFrontPlayerItem() {
    if (frontPlayerItem && frontPlayerItem->transform().Parent())
        frontPlayerItem->transform().Parent()->gameObject()->SetActive(false);
}
