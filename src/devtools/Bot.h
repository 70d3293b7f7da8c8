// Bot: plays like an active player, through the pointer only. Each frame it may queue mouse events
// into Input, exactly as a finger would make them; to decide where to press it reads the scene
// (cameras, colliders, the HUD's layout), never acts on a game object itself. It follows the first-run
// tutorial while that runs, closes the reward cards, taps to play on the level map, buys the next
// line as soon as gold covers it, buys the cheapest upgrade gold covers (the selected line's first),
// and otherwise works the newest line: visits its neediest station and works it with the gestures that
// station names (its play hints: cuts tubes and pulls pins while the container runs low, bakes while it
// can, speeds the sell area up while products wait).
//
//   Bot bot(seed);
//   bot.Update(simTime + dt);   // before Input::BeginFrame, after the backend's own events
//
// Deterministic: its jitter comes from its own generator seeded with `seed`, and every decision from
// the simulated time and the scene. Pacing: the constants at the top of Bot.cpp. Cost: one decision
// per planned action, a few casts and projections each.
#pragma once

#include "station/PlayHints.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <deque>
#include <random>

class ProductionLine;
class ProductionSegment;

class Bot {
public:
    explicit Bot(uint64_t seed) : rng(seed) {}
    // Queues the pointer events due at `time` (simulated seconds); plans more when none are left.
    void Update(double time);

    int64_t Actions() const { return actions; } // taps and swipes made

private:
    struct Planned {
        double t;
        enum Kind { Down, Move, Up } kind;
        glm::vec2 p;
    };

    void Think(double now);
    bool HandleWindows(double now);
    bool FollowTutorial(double now, int step);
    bool GoToLine(double now, int index);
    bool BuyUpgrade(double now, ProductionSegment* selected, ProductionSegment* station);
    void Work(double now, ProductionLine* line, ProductionSegment* station);
    bool WorkAtStation(double now, ProductionSegment* station, bool tutorial);
    void Tap(double t, glm::vec2 p);
    void Drag(double t, glm::vec2 from, glm::vec2 to, int steps, double duration);
    void Wait(double now, double seconds) { nextThink = now + seconds; }
    glm::vec2 Jitter(glm::vec2 p, float pixels);
    double Reaction();

    std::mt19937_64 rng;
    std::deque<Planned> plan;
    double nextThink = 0.5; // the scene's first frames load the save and place the camera
    double movedAt = -100;  // when the view last changed (line or station)
    int viewLine = -1;
    const void* viewStation = nullptr;
    double windowSince = -1; // when the reward card was first seen open
    int worked = 0;          // work actions at the current station this visit
    PlayGestures gestures;   // the selected station's, kept for their room
    double upgradesPausedUntil = 0, buyingPausedUntil = 0;
    const ProductionSegment* refusedStation = nullptr; // the last upgrade press, and the gold then
    uint64_t refusedGold = 0;
    int64_t actions = 0;
};
