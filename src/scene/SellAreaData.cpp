// Reads the sell area's registers, character points and character templates (see SellAreaData.h).
#include "scene/SellAreaData.h"

#include "scene/DataNode.h"

using scenedata::Node;
using scenedata::Positive;

namespace {

// Speed, body, head and limbs are read unconditionally. The other fields are read only when
// present and otherwise keep the struct's defaults, such as 1.5 for speedUpMultiplier.
CharacterLookData ReadCharacter(const Node& n, const std::string& name) {
    n.Object();
    CharacterLookData c;
    c.name = name;
    c.speed = n["speed"].NumberIn(0, 100);
    if (n.Has("speedUpMultiplier")) c.speedUpMultiplier = n["speedUpMultiplier"].Number(true);
    if (n.Has("closestDistance")) c.closestDistance = Positive(n["closestDistance"]);
    if (n.Has("scale")) c.scale = Positive(n["scale"]);
    c.body = n["body"].Color();
    c.head = n["head"].Color();
    c.limbs = n["limbs"].Color();
    // The key's presence is itself the switch: giving a hat colour is what puts a hat on the
    // figure.
    if (n.Has("hat")) {
        c.hasHat = true;
        c.hat = n["hat"].Color();
    }
    return c;
}

// Turns names into indices, in the order listed: with characters a, b, c the list ["c", "a"] gives
// {2, 0}. A name listed twice stays twice. The characters list must not be reordered afterwards,
// or the indices point at other looks.
std::vector<int> Templates(const Node& n, const std::vector<CharacterLookData>& characters) {
    const size_t count = n.List("a list of at least one character name", 1);
    std::vector<int> out;
    for (size_t i = 0; i < count; ++i) {
        const Node e = n.At(i);
        const std::string name = e.Text();
        int found = -1;
        for (size_t k = 0; k < characters.size(); ++k)
            if (characters[k].name == name) found = static_cast<int>(k);
        // Reported on the element's own node, so the error carries the path of the wrong name. No
        // -1 gets into the result, which BuildSellArea relies on when it indexes.
        if (found < 0) e.Fail("a character named in characters (\"" + name + "\" is none)");
        out.push_back(found);
    }
    return out;
}

CashRegisterData ReadRegister(const Node& n) {
    n.Object();
    CashRegisterData r;
    r.position = n["position"].Vec3();
    if (n.Has("eulerAngles")) r.eulerAngles = n["eulerAngles"].Vec3();
    r.workerPosition = n["workerPosition"].Vec3();
    r.costumerPosition = n["costumerPosition"].Vec3();
    return r;
}

} // namespace

std::vector<CharacterLookData> ReadCharacters(const Node& n) {
    n.Object();
    std::vector<CharacterLookData> out;
    for (const auto& [name, value] : n.v->items()) {
        if (name.empty()) n.Fail("character names that are not empty");
        // The child node's path is the parent's path plus the name, so a fault inside a character
        // names that character.
        out.push_back(ReadCharacter(Node(&value, n.path + "." + name), name));
    }
    return out;
}

void ReadSellAreaParts(const Node& n, const std::vector<CharacterLookData>& characters,
                       const std::vector<SellArea::SellAreaUpgrade>& upgrades, SellAreaPartsData& out) {
    // Clears whatever the caller's struct held, so a section without registers ends as present =
    // false with empty lists, and its workers and costumers are not even read.
    out = {};
    if (!n.Has("registers")) return;
    out.present = true;
    const Node registers = n["registers"];
    // Also the limit for the upgrades below: with 2 registers a cashRegistersCount of 2 passes and
    // 3 fails. The comparison is made in int, so a negative count would not turn into a huge
    // unsigned one.
    const size_t count = registers.List("a list of at least one register", 1);
    for (size_t i = 0; i < count; ++i)
        out.registers.push_back(ReadRegister(registers.At(i)));
    // An upgrade may not open more registers than there are.
    for (size_t i = 0; i < upgrades.size(); ++i)
        if (upgrades[i].CashRegistersCount > static_cast<int>(count))
            n["upgrades"].At(i)["cashRegistersCount"].Fail("an integer from 0 to " + std::to_string(count) +
                                                           " (the registers there are)");

    const Node workers = n["workers"];
    workers.Object();
    out.workersSpawnPoint = workers["spawnPoint"].Vec3();
    if (workers.Has("spawnPointRadius"))
        out.workersSpawnPointRadius = workers["spawnPointRadius"].Number(true);
    out.workerTemplates = Templates(workers["templates"], characters);

    const Node costumers = n["costumers"];
    costumers.Object();
    out.costumersStartPoint = costumers["startPoint"].Vec3();
    out.costumersFinishPoint = costumers["finishPoint"].Vec3();
    out.costumerTemplates = Templates(costumers["templates"], characters);
}
