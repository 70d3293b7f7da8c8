// PlayHints: what a station tells a player-like driver (the bot) so that it can work the station
// without knowing its kind: how much the station needs the player now, whether a visit has done
// enough by the driver's own lengths, and where a finger works it. The driver keeps its pace, its
// visit lengths and its randomness; a station answers through ProductionSegment's virtuals.
//
//   if (station->Need() > best->Need()) best = station;
//   if (station->VisitDone(worked, lengths)) leave();
//   station->AddGestures(gestures);   // then a pull, else a swipe, else a tap
//
// Cost: a few reads of the station and its line's stock.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

// Higher is needier; the driver goes to its line's neediest station, the earlier one of a tie.
enum class PlayNeed {
    None,    // nothing a player could do there now
    Some,    // work is possible, nothing presses
    Waiting, // products wait that a player would hurry along
    Ready,   // work is ready that waits for the player
    Urgent,  // the line runs dry without the player
};

// The driver's visit lengths, in its work actions at one station.
struct VisitLengths {
    int least = 0;   // before a visit may end because the station needs the player less
    int most = 0;    // a visit ends after this many
    int longest = 0; // for a station worked for as long as it has work
};

// Where a finger works the station now, in world space. The driver pulls the first pull whose start
// is on screen, else swipes one of the swipes, else taps the station's own box when `tap` is set.
struct PlayGestures {
    struct Pull {
        glm::vec3 from, to; // a drag along its way out
    };
    struct Swipe {
        glm::vec3 from, to;    // a cut across
        float lowest, highest; // the line moves up by a random amount between these
    };
    std::vector<Pull> pulls;
    std::vector<Swipe> swipes;
    bool tap = false;

    void Clear() {
        pulls.clear();
        swipes.clear();
        tap = false;
    }
};
