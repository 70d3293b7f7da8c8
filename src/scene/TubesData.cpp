// Reads the tubes machine's parts and the rope settings (see TubesData.h for the shape).
#include "scene/TubesData.h"

#include "scene/DataNode.h"
#include "scene/SceneData.h"

using scenedata::Node;
using scenedata::Positive;
using scenedata::ReadBox;
using scenedata::ReadBoxes;

namespace {

// Absent maxLength keeps the 1.5 from ExtruderData. Both lengths are capped at 50, so a typo such
// as 500 fails at load.
ExtruderData ReadExtruder(const Node& n) {
    n.Object();
    ExtruderData e;
    e.position = n["position"].Vec3();
    e.speed = n["speed"].NumberIn(0, 20);
    // A rope is a particle every few centimetres: its length is what it costs.
    e.initialLength = scenedata::PositiveUpTo(n["initialLength"], 50);
    if (n.Has("maxLength")) e.maxLength = scenedata::PositiveUpTo(n["maxLength"], 50);
    e.minElementIndex = n["minElementIndex"].Int32(0);
    return e;
}

// The shredder's own position is read here, while the gears and both collider lists are
// shredder-local. Moving the shredder therefore needs just one value changed.
ShredderData ReadShredder(const Node& n) {
    n.Object();
    ShredderData s;
    s.position = n["position"].Vec3();
    if (n.Has("gearsSpeed")) s.gearsSpeed = n["gearsSpeed"].Number(false);
    const Node gears = n["gears"];
    const size_t count = gears.List("a list of gears");
    for (size_t i = 0; i < count; ++i) {
        const Node g = gears.At(i);
        g.Object();
        // The braces fill GearData by position, so its fields must stay in the order position,
        // radius.
        s.gears.push_back({g["position"].Vec3(), Positive(g["radius"])});
    }
    // The last argument is the least number of boxes: an empty shredderColliders list passes, an
    // empty destroyerColliders list fails.
    s.shredderColliders = ReadBoxes(n["shredderColliders"], "a list of boxes", 0);
    s.destroyerColliders = ReadBoxes(n["destroyerColliders"], "a list of at least one box", 1);
    return s;
}

AutoSawData ReadAutoSaw(const Node& n) {
    n.Object();
    AutoSawData a;
    a.position = n["position"].Vec3();
    const Node points = n["points"];
    // At least one point is demanded, so code that uses the saw's path can count on points not
    // being empty.
    const size_t count = points.List("a list of at least one point", 1);
    for (size_t i = 0; i < count; ++i)
        a.points.push_back(points.At(i).Vec3());
    if (n.Has("moveSpeed")) a.moveSpeed = n["moveSpeed"].Number(true);
    if (n.Has("spinSpeed")) a.spinSpeed = n["spinSpeed"].Number(false);
    a.radius = Positive(n["radius"]);
    return a;
}

PinData ReadPin(const Node& n) {
    n.Object();
    PinData p;
    p.position = n["position"].Vec3();
    p.eulerAngles = n["eulerAngles"].Vec3();
    p.size = n["size"].Vec3(true);
    p.pulloutLocalPoint = n["pulloutLocalPoint"].Vec3();
    if (n.Has("pulloutThreshold")) p.pulloutThreshold = Positive(n["pulloutThreshold"]);
    return p;
}

// Compares names exactly, case included. "Default" passes even when layers doesn't list it. Fail
// has to throw, because nothing is returned after it.
std::string LayerName(const Node& n, const std::vector<LayerData>& layers) {
    const std::string name = n.Text();
    if (name == "Default") return name;
    for (const LayerData& l : layers)
        if (l.name == name) return name;
    n.Fail("a layer named in layers (\"" + name + "\" is none)");
}

} // namespace

// Expects a fresh TubesData: the lists are appended to, so reading twice into the same one would
// double the extruders, pieces and pins. A fault partway throws and leaves t half filled with
// present already true, so the caller must not use it after an error.
void ReadTubesData(const Node& n, TubesData& t) {
    n.Object();
    t.present = true;
    t.jellyColor = n["jellyColor"].Color();
    const Node tube = n["tube"].Object();
    t.spacing = Positive(tube["spacing"]);
    t.radius = Positive(tube["radius"]);
    const Node nozzle = n["nozzle"].Object();
    t.nozzleSize = nozzle["size"].Vec3(true);
    t.nozzleColor = nozzle["color"].Color();
    t.nozzleEmission = nozzle["emission"].Color();
    t.cutLineColor = n["cutLineColor"].Color();
    t.fillBarPosition = n["fillBarPosition"].Vec3();
    const Node extruders = n["extruders"];
    // List checks just the lower bound, so the upper one needs its own test. Six extruders fail
    // here, before any of them is read.
    const size_t count = extruders.List("a list of 1 to 5 extruders", 1);
    if (count > 5) extruders.Fail("a list of 1 to 5 extruders");
    for (size_t i = 0; i < count; ++i)
        t.extruders.push_back(ReadExtruder(extruders.At(i)));
    const Node pieces = n["pieces"];
    const size_t pieceCount = pieces.List("a list of at least one piece", 1);
    for (size_t i = 0; i < pieceCount; ++i) {
        const Node p = pieces.At(i);
        p.Object();
        t.pieces.push_back({p["size"].Vec3(true), Positive(p["mass"])});
    }
    t.shredder = ReadShredder(n["shredder"]);
    t.autoSaw = ReadAutoSaw(n["autoSaw"]);
    const Node pins = n["pins"];
    const size_t pinCount = pins.List("a list of pins");
    for (size_t i = 0; i < pinCount; ++i)
        t.pins.push_back(ReadPin(pins.At(i)));
}

// Every key is optional and a missing one keeps the default in RopesData. The scene's layers must
// be read before this is called, since the layer names are checked against them.
void ReadRopesData(const Node& n, const std::vector<LayerData>& layers, RopesData& r) {
    n.Object();
    if (n.Has("substeps")) {
        r.substeps = n["substeps"].Int32In(1, 64);
    }
    if (n.Has("damping")) r.damping = n["damping"].Number(true);
    if (n.Has("particleRadius")) r.particleRadius = Positive(n["particleRadius"]);
    if (n.Has("position")) r.position = n["position"].Vec3();
    // A missing key and an empty list end the same way, with an empty vector, which stands for
    // every layer.
    if (n.Has("colliderLayers")) {
        const Node list = n["colliderLayers"];
        const size_t count = list.List("a list of layer names");
        for (size_t i = 0; i < count; ++i)
            r.colliderLayers.push_back(LayerName(list.At(i), layers));
    }
    // A missing name stays an empty string, which stands for Default, so it never reaches
    // LayerName.
    if (n.Has("pieceLayer")) r.pieceLayer = LayerName(n["pieceLayer"], layers);
    if (n.Has("shredderLayer")) r.shredderLayer = LayerName(n["shredderLayer"], layers);
}

// Themes keep the file's order, and an empty list gives an empty vector.
std::vector<ColorThemeData> ReadColorThemes(const Node& n) {
    const size_t count = n.List("a list of themes");
    std::vector<ColorThemeData> themes;
    for (size_t i = 0; i < count; ++i) {
        const Node t = n.At(i);
        t.Object();
        themes.push_back({t["ground1"].Color(), t["ground2"].Color(), t["fogColor"].Color()});
    }
    return themes;
}
