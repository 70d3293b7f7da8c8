// Bot: plays like an active player, through the pointer only. Each frame it may queue mouse events
// into Input, exactly as a finger would make them; to decide where to press it reads the scene
// (cameras, colliders, the HUD's layout), never acts on a game object itself. It follows the first-run
// tutorial while that runs, then cycles the newest bought line's stations: cuts tubes and pulls pins,
// bakes, speeds the sell area up, buys whatever upgrade gold covers, and buys the next line.
//
//   Bot bot(seed);
//   bot.Update(simTime + dt);   // before Input::BeginFrame, after the backend's own events
//
// Deterministic: its jitter comes from its own generator seeded with `seed`, and every decision from
// the simulated time and the scene. Cost: one decision per planned action, a few casts each.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <deque>
#include <random>

class ProductionSegment;

class Bot {
public:
    explicit Bot(uint64_t seed) : rng(seed) {}
    // Queues the pointer events due at `time` (simulated seconds); plans more when none are left.
    void Update(double time);

    int Actions() const { return actions; }

private:
    struct Planned {
        double t;
        enum Kind { Down, Move, Up } kind;
        glm::vec2 p;
    };
    enum class Station { Tubes, Container, Sell };

    void Think(double now);
    bool FollowTutorial(double now, int step);
    void WorkAtStation(double now, ProductionSegment* station);
    void Tap(double t, glm::vec2 p);
    void Drag(double t, glm::vec2 from, glm::vec2 to, int steps, double duration);
    void Wait(double now, double seconds) { nextThink = now + seconds; }
    glm::vec2 Jitter(glm::vec2 p, float pixels);

    std::mt19937_64 rng;
    std::deque<Planned> plan;
    double nextThink = 0.5; // the scene's first frames load the save and place the camera
    double selectedAt = -1; // when the current station was picked
    const void* selected = nullptr;
    int worked = 0;      // work actions at the current station
    int stationTurn = 0; // which station the next visit goes to
    int actions = 0;
};
