// Reads a line's conveyor and container parts and the money vault (see ContainerData.h).
#include "scene/ContainerData.h"

#include "scene/DataNode.h"

using scenedata::Node;
using scenedata::ReadBox;
using scenedata::ReadBoxes;

namespace {

// Vec3 already rejects negative numbers; this check adds zero, so [1, 0, 1] fails too. A flat size
// would make a degenerate mesh and a corner radius of 0.
glm::vec3 Size(const Node& n) {
    const glm::vec3 s = n.Vec3(true);
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) n.Fail("[x, y, z] with three numbers > 0");
    return s;
}

// No key is optional here, so the defaults in BackpackData never stand in for a missing one. The
// two counts are capped at 10, which limits a layer to 100 slots.
BackpackData ReadBackpack(const Node& n) {
    n.Object();
    BackpackData b;
    b.position = n["position"].Vec3();
    b.widthCount = n["widthCount"].Int32In(1, 10);
    b.widthSpacing = n["widthSpacing"].Number(true);
    b.heightSpacing = n["heightSpacing"].Number(true);
    b.depthCount = n["depthCount"].Int32In(1, 10);
    b.depthSpacing = n["depthSpacing"].Number(true);
    b.updatePositionsTime = n["updatePositionsTime"].Number(true);
    return b;
}

AutoBakerData ReadAutoBaker(const Node& n) {
    n.Object();
    AutoBakerData a;
    a.position = n["position"].Vec3();
    a.size = Size(n["size"]);
    a.suckPoint = n["suckPoint"].Vec3();
    a.exitPoint = n["exitPoint"].Vec3();
    if (n.Has("delay")) a.delay = n["delay"].Number(true);
    return a;
}

} // namespace

ConveyorData ReadConveyorData(const Node& n) {
    n.Object();
    ConveyorData c;
    c.belt = ReadBox(n["belt"]);
    // Rails may be missing or an empty list; both give a belt without rails.
    if (n.Has("rails")) c.rails = ReadBoxes(n["rails"], "a list of boxes", 0);
    c.speed = n["speed"].NumberIn(0, 20);
    const Node wind = n["windZone"];
    // Checked before its fields are read, so a missing wind zone is reported under its own name
    // and not as a missing box.
    wind.Object();
    c.windZone = ReadBox(wind["box"]);
    c.force = wind["force"].Vec3();
    // The three transit values keep their defaults when left out, but a given 0 is an error.
    if (n.Has("transitSeconds")) c.transitSeconds = scenedata::Positive(n["transitSeconds"]);
    if (n.Has("maxPiecesInTransit")) c.maxPiecesInTransit = n["maxPiecesInTransit"].Int32In(1, 10000);
    if (n.Has("transitRate")) c.transitRate = scenedata::Positive(n["transitRate"]);
    return c;
}

ContainerPartsData ReadContainerParts(const Node& n) {
    ContainerPartsData p;
    p.intake = ReadBox(n["intake"]);
    p.pile = ReadBox(n["pile"]);
    p.bin = ReadBoxes(n["bin"], "a list of boxes", 0);
    p.pickPoint = n["pickPoint"].Vec3();
    p.backpack = ReadBackpack(n["backpack"]);
    const Node list = n["sellables"];
    // At least one is required because BuildContainerParts reads the first sellable's colour for
    // the baker.
    const size_t count = list.List("a list of at least one sellable", 1);
    for (size_t i = 0; i < count; ++i) {
        const Node s = list.At(i);
        s.Object();
        p.sellables.push_back({s["id"].Int32(0), Size(s["size"]), s["color"].Color()});
    }
    p.panel = n["panel"].Vec3();
    if (n.Has("autoBaker")) p.autoBaker = ReadAutoBaker(n["autoBaker"]);
    return p;
}

// Each key may be left out and then keeps its default of 200. The maximum must be at least 1,
// while a reward of 0 is accepted.
MoneyVaultData ReadMoneyVaultData(const Node& n) {
    n.Object();
    MoneyVaultData v;
    if (n.Has("maxAmount")) v.maxAmount = n["maxAmount"].Int32(1);
    if (n.Has("reward")) v.reward = n["reward"].Money();
    return v;
}
