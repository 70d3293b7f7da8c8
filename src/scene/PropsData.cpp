// Reads a line's props (see PropsData.h for the shape).
#include "scene/PropsData.h"

#include "scene/DataNode.h"

using scenedata::Node;
using scenedata::Positive;
using scenedata::ReadBox;

namespace {

// The minimum of one is what lets the builder place a prop at points.front() without a check.
std::vector<glm::vec3> Points(const Node& n) {
    const size_t count = n.List("a list of at least one point", 1);
    std::vector<glm::vec3> points;
    for (size_t i = 0; i < count; ++i)
        points.push_back(n.At(i).Vec3());
    return points;
}

// Reads an optional list of objects: an absent key gives an empty vector, while a present one must
// be a list whose entries are objects. T is named by the caller because it cannot be deduced from
// the arguments.
template <class T, class Read> std::vector<T> Each(const Node& props, const char* key, Read read) {
    std::vector<T> out;
    if (!props.Has(key)) return out;
    const Node list = props[key];
    const size_t count = list.List("a list");
    for (size_t i = 0; i < count; ++i) {
        const Node e = list.At(i);
        e.Object();
        out.push_back(read(e));
    }
    return out;
}

// Stores a static saw's position as a one-point path, so both kinds share one struct and one
// builder. A moveSpeed on a static saw is still read and checked, but BuildProps copies it to
// moveable saws only.
SawPropData ReadSaw(const Node& n, bool moving) {
    SawPropData s;
    s.points = moving ? Points(n["points"]) : std::vector<glm::vec3>{n["position"].Vec3()};
    s.radius = Positive(n["radius"]);
    if (n.Has("moveSpeed")) s.moveSpeed = n["moveSpeed"].Number(true);
    if (n.Has("spinSpeed")) s.spinSpeed = n["spinSpeed"].Number(false);
    return s;
}

// The caller supplies the default speed because the two kinds differ widely: 0.1 for movers, 300
// for moving platforms. A tag is accepted for both, and gives either one a collider.
TravellerPropData ReadTraveller(const Node& n, float defaultSpeed) {
    TravellerPropData t;
    t.points = Points(n["points"]);
    t.size = n["size"].Vec3(true);
    t.color = n["color"].Color();
    t.moveSpeed = n.Has("moveSpeed") ? n["moveSpeed"].Number(true) : defaultSpeed;
    if (n.Has("delay")) t.delay = n["delay"].Number(true);
    if (n.Has("tag")) t.tag = n["tag"].Text();
    return t;
}

} // namespace

// With no list filled the result is Empty(), and BuildProps then creates nothing.
PropsData ReadPropsData(const Node& n) {
    n.Object();
    PropsData p;
    p.staticSaws = Each<SawPropData>(n, "staticSaws", [](const Node& e) { return ReadSaw(e, false); });
    p.moveableSaws = Each<SawPropData>(n, "moveableSaws", [](const Node& e) { return ReadSaw(e, true); });
    p.movers = Each<TravellerPropData>(n, "movers", [](const Node& e) { return ReadTraveller(e, 0.1f); });
    p.movingPlatforms =
        Each<TravellerPropData>(n, "movingPlatforms", [](const Node& e) { return ReadTraveller(e, 300); });
    p.rotatingPlatforms = Each<RotatingPropData>(n, "rotatingPlatforms", [](const Node& e) {
        RotatingPropData r;
        r.position = e["position"].Vec3();
        if (e.Has("eulerAngles")) r.eulerAngles = e["eulerAngles"].Vec3();
        r.size = e["size"].Vec3(true);
        r.color = e["color"].Color();
        if (e.Has("speed")) r.speed = e["speed"].Number(false);
        return r;
    });
    p.finishRopes = Each<FinishRopePropData>(n, "finishRopes", [](const Node& e) {
        FinishRopePropData f;
        f.from = e["from"].Vec3();
        f.to = e["to"].Vec3();
        // Must be above zero, since the builder divides the rope's length by it to count
        // particles.
        f.radius = Positive(e["radius"]);
        f.maxCount = e["maxCount"].Int32In(1, 1000);
        f.emptyColor = e["emptyColor"].Color();
        f.fullColor = e["fullColor"].Color();
        f.trigger = ReadBox(e["trigger"]);
        f.textPosition = e["textPosition"].Vec3();
        return f;
    });
    return p;
}
