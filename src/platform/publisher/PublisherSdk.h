// PublisherSdk: the local stand-in of the publisher's analytics and advertising SDK. It becomes ready
// a short while after Initialize and appends every level notification as one JSON line to a journal
// file (analytics.jsonl beside the save):
//
//   PublisherSdk::Open(dir / "analytics.jsonl");              // once per process, by the app
//   PublisherSdk& sdk = PublisherSdk::Get();
//   Connection c = sdk.AddReadyListener([] { ... });        // called once, when ready
//   sdk.Initialize();
//   sdk.LevelStarted(1);      // {"event":"level_started","level":1,"time":0.8}
//
// Each line reaches the file in one append, so a killed process leaves whole lines; a torn last line
// (power loss, full disk) is cut off on the next Open. Without Open the notifications are only kept
// in memory (Sent). Readiness is a delayed call on unscaled time. Cost: one write(2) per notification.
#pragma once

#include "platform/core/Event.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

class PublisherSdk {
public:
    struct LevelEvent {
        std::string_view event; // "level_started", "level_completed", "level_failed"
        int level;
    };

    // Seconds of real time from Initialize to ready; negative: never ready (tests).
    static constexpr float DefaultReadyDelay = 0.3f;
    static inline float readyDelay = DefaultReadyDelay;

    static PublisherSdk& Get();
    // The journal file; its directory must exist. Returns false (and logs) when it cannot be opened.
    static bool Open(const std::filesystem::path& file);
    static void Close();
    // As a fresh process has it: not ready, no listeners, nothing sent, the default delay.
    static void Reset();

    // The listener is called once, at the first ready after it was added.
    Connection AddReadyListener(std::function<void()> listener);
    // (Re)starts the way to ready; ready listeners fire after readyDelay.
    void Initialize();
    bool IsReady() const { return ready; }

    void LevelStarted(int level);
    void LevelCompleted(int level);
    void LevelFailed(int level);

    // Every notification of this process, oldest first.
    const std::vector<LevelEvent>& Sent() const { return sent; }
    void ClearSent() { sent.clear(); }

private:
    void Notify(std::string_view event, int level);
    void BecomeReady(unsigned generation);

    Event<> onReady;
    bool ready = false;
    unsigned generation = 0; // a newer Initialize supersedes a pending ready
    std::vector<LevelEvent> sent;
};
