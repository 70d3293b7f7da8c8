// Reads the windows' numbers (see WindowsData.h for the shape).
#include "scene/WindowsData.h"

#include "scene/DataNode.h"
#include "ui/windows/FakeLeaderboard.h"

#include <algorithm>

using scenedata::Node;

namespace {

// Fail throws, so the two reads below it run only on a list of exactly two entries. The same
// wording serves both checks, for a value that is no list and for a wrong count.
glm::vec2 Point(const Node& n) {
    if (n.List("[x, y] with two numbers") != 2) n.Fail("[x, y] with two numbers");
    return {n.At(0).Number(false), n.At(1).Number(false)};
}

// Checks each number against the limits but not their order; a caller that needs low < high has to
// test it, as for initialRank.
glm::ivec2 IntRange(const Node& n, int min, int max) {
    const std::string expected =
        "[low, high] with two integers from " + std::to_string(min) + " to " + std::to_string(max);
    if (n.List(expected) != 2) n.Fail(expected);
    return {static_cast<int>(n.At(0).Int(min, max, expected)),
            static_cast<int>(n.At(1).Int(min, max, expected))};
}

MaskRectData ReadMask(const Node& n) {
    n.Object();
    return {Point(n["position"]), n["size"].Pair()};
}

// The needle must always be in some zone: the ranges, taken together, cover [0, 1].
void CheckCover(const Node& n, std::vector<ZoneData> zones) {
    // The list came by value, so sorting it by low end leaves the stored zones in the data's
    // order.
    std::sort(zones.begin(), zones.end(),
              [](const ZoneData& a, const ZoneData& b) { return a.range.x < b.range.x; });
    // The end of the stretch covered so far from 0. With [0, 0.4], [0.3, 0.7], [0.8, 1] it goes to
    // 0.4, then 0.7, and stops there because 0.8 lies beyond: uncovered from 0.7. Overlaps are
    // allowed.
    float reached = 0;
    for (const ZoneData& z : zones) {
        if (z.range.x > reached) break;
        // A zone can lie inside an earlier one: after [0, 0.6], the zone [0.1, 0.3] must not pull
        // the end back to 0.3.
        reached = std::max(reached, z.range.y);
    }
    if (reached < 1)
        n.Fail("zones that cover [0, 1] without gaps (uncovered from " + std::to_string(reached) + ")");
}

// Fields that are absent keep the value already in w. Values are written as they are read, so an
// error partway leaves the earlier ones changed.
void ReadCompleted(const Node& n, WindowsData& w) {
    n.Object();
    if (n.Has("speed")) w.needleSpeed = n["speed"].Number(true);
    if (n.Has("arcHeight")) w.arcHeight = n["arcHeight"].Number(false);
    if (n.Has("rotationOffset")) w.rotationOffset = n["rotationOffset"].Number(false);
    if (n.Has("zones")) {
        const Node zones = n["zones"];
        const size_t count = zones.List("a list of at least one zone", 1);
        // A given list replaces the defaults as a whole; without clearing, the new zones would be
        // added to them.
        w.zones.clear();
        for (size_t i = 0; i < count; ++i) {
            const Node z = zones.At(i).Object();
            ZoneData d{z["range"].Pair(), z["multiplier"].Int32(1)};
            // Equal ends pass, as a zone of zero width, but it adds nothing to the cover checked
            // below.
            if (d.range.x > d.range.y) z["range"].Fail("[low, high] with low ≤ high");
            w.zones.push_back(d);
        }
        CheckCover(zones, w.zones);
    }
    // Everything after this belongs to the leaderboard, so a new field of the completed window
    // must be read above it.
    if (!n.Has("leaderboard")) return;
    const Node lb = n["leaderboard"].Object();
    if (lb.Has("playerName")) w.playerName = lb["playerName"].Text();
    if (lb.Has("usernames")) {
        const Node names = lb["usernames"];
        const size_t count = names.List("a list of at least one name", 1);
        w.usernames.clear();
        for (size_t i = 0; i < count; ++i)
            w.usernames.push_back(names.At(i).Text());
    }
    if (lb.Has("initialRank")) {
        // The high end is excluded, so it may be one more than MaxRank for MaxRank itself to be
        // drawn. For the same reason equal ends fail: [500, 500] would hold no rank.
        w.initialRank = IntRange(lb["initialRank"], 1, LeaderBoardData::MaxRank + 1);
        if (w.initialRank.x >= w.initialRank.y)
            lb["initialRank"].Fail("[low, high] with low < high (high excluded)");
    }
    if (lb.Has("rankDecrement"))
        w.rankDecrement = IntRange(lb["rankDecrement"], 0, LeaderBoardData::MaxRankDecrement);
    if (lb.Has("duration")) w.leaderboardDuration = lb["duration"].Number(true);
}

void ReadTutorial(const Node& n, WindowsData& w) {
    n.Object();
    if (n.Has("tubesMachineMask")) w.tubesMachineMask = ReadMask(n["tubesMachineMask"]);
    if (n.Has("containerMask")) w.containerMask = ReadMask(n["containerMask"]);
    if (n.Has("sellAreaMask")) w.sellAreaMask = ReadMask(n["sellAreaMask"]);
    if (n.Has("cut")) {
        const Node cut = n["cut"];
        // Two points are the least that make a stroke from one place to another.
        const size_t count = cut.List("a list of at least two points", 2);
        w.cut.clear();
        for (size_t i = 0; i < count; ++i)
            w.cut.push_back(Point(cut.At(i)));
    }
    if (n.Has("speedUpText")) w.speedUpText = n["speedUpText"].Text();
}

} // namespace

// Both sections are optional, so an empty object leaves out as it was, normally with the defaults
// of WindowsData.
void ReadWindowsData(const Node& n, WindowsData& out) {
    n.Object();
    if (n.Has("completed")) ReadCompleted(n["completed"], out);
    if (n.Has("tutorial")) ReadTutorial(n["tutorial"], out);
}
