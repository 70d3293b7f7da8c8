// Reads data/level.json into SceneData. Every field is checked where it is read; the first fault
// stops the load with a message naming the field by its path (lines[2].container.upgrades[4]...).
#include "scene/SceneData.h"

#include "scene/DataNode.h"

#include "platform/core/InputFile.h"
#include "platform/core/Layers.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using Json = nlohmann::json;
using scenedata::DataError;
using scenedata::Node;
using scenedata::ReadBox;

// Every piece in a container may be a body: more than this is no level a phone can play.
constexpr int MaxPieces = 5000;

// ReadLayers refuses these as names for new layers, while ReadMask accepts them without a
// definition.
const std::array<const char*, 5> BuiltInLayers{"Default", "TransparentFX", "Ignore Raycast", "Water", "UI"};

// nlohmann's messages open with "[json.exception.parse_error.101] "; the rest is for people.
std::string WithoutExceptionTag(const std::string& what) {
    // The tag is cut only when the text opens with it and a closing bracket follows:
    // "[json.exception.parse_error.101] parse error" becomes "parse error". Other text is returned
    // whole.
    const size_t close = what.find("] ");
    return what.rfind("[json.exception.", 0) == 0 && close != std::string::npos ? what.substr(close + 2)
                                                                                : what;
}

// Reads the fields common to the three record types; each ReadRecord overload calls it first, so
// the object check comes before the overload's own keys.
void ReadRecordBase(const Node& n, IUpgradeable::Upgrade& u) {
    n.Object();
    u.price = n["price"].Pair();
    u.additionalIncome = n["additionalIncome"].Pair();
    u.targetProgress = n["targetProgress"].Int32(1);
    u.description = n["description"].Text();
}

// ReadStation picks among the ReadRecord overloads by its Record type, so a new kind of station
// needs an overload of its own.
void ReadRecord(const Node& n, TubesMachine::TubesMachineUpgrade& u) {
    ReadRecordBase(n, u);
    u.EnableTube2 = n["enableTube2"].Bool();
    u.EnableTube3 = n["enableTube3"].Bool();
    u.EnableTube4 = n["enableTube4"].Bool();
    u.EnableTube5 = n["enableTube5"].Bool();
    u.EnableSaw = n["enableSaw"].Bool();
    u.SawDelay = n["sawDelay"].Number(true);
    u.SawHeight = n["sawHeight"].Number(false);
}

void ReadRecord(const Node& n, Container::ContainerUpgrade& u) {
    ReadRecordBase(n, u);
    u.BackpackRowsCount = n["backpackRowsCount"].Int32In(0, 100);
    u.EnableAutoBaker = n["enableAutoBaker"].Bool();
    u.AutoBakerDelay = n["autoBakerDelay"].Number(true);
    // Uses the same ceiling as the station's own maxPiecesCount in ReadLine, so an upgrade cannot
    // pass a limit the station is held to.
    u.MaxPiecesCount = n["maxPiecesCount"].Int32In(1, MaxPieces);
}

void ReadRecord(const Node& n, SellArea::SellAreaUpgrade& u) {
    ReadRecordBase(n, u);
    u.WorkersCount = n["workersCount"].Int32In(0, 50);
    u.CostumersCount = n["costumersCount"].Int32In(0, 100);
    u.CashRegistersCount = n["cashRegistersCount"].Int32(0);
    u.WorkersSpeed = n["workersSpeed"].NumberIn(0, 100);
}

AutoUpgradeData ReadAuto(const Node& n) {
    n.Object();
    AutoUpgradeData a;
    a.initialPrice = n["initialPrice"].Number(true);
    a.priceMultiplier = n["priceMultiplier"].Number(true);
    a.initialIncome = n["initialIncome"].Number(true);
    a.incomeMultiplier = n["incomeMultiplier"].Number(true);
    a.stagePriceMultiplier = n["stagePriceMultiplier"].Number(true);
    a.stageIncomeMultiplier = n["stageIncomeMultiplier"].Number(true);
    return a;
}

// Without fieldOfView the value stays 0, which leaves the camera's lens unset by this view.
ViewData ReadView(const Node& n) {
    n.Object();
    ViewData view;
    view.position = n["position"].Vec3();
    view.eulerAngles = n["eulerAngles"].Vec3();
    if (n.Has("fieldOfView")) view.fieldOfView = n["fieldOfView"].Number(true);
    return view;
}

// Fills the station in place. A ContainerStationData binds here through its StationData base, so
// its extra fields keep their defaults until ReadLine reads them.
template <class Record> void ReadStation(const Node& n, StationData<Record>& s) {
    n.Object();
    s.id = n["id"].Int32(0);
    s.position = n["position"].Vec3();
    s.view = ReadView(n["view"]);
    if (n.Has("collider")) s.collider = ReadBox(n["collider"]);
    s.autoUpgradeData = ReadAuto(n["autoUpgradeData"]);
    const Node list = n["upgrades"];
    const size_t count = list.List("a list of at least one upgrade", 1);
    // Sized before the loop, so each record is written straight into its slot and index 0 stays
    // the starting state.
    s.upgrades.resize(count);
    for (size_t i = 0; i < count; ++i)
        ReadRecord(list.At(i), s.upgrades[i]);
}

// Reads everything of a line except its sell area parts, which need the characters and are added
// by ReadLines.
LineData ReadLine(const Node& n, size_t position) {
    n.Object();
    LineData line;
    line.id = n["id"].Int32();
    // The third line, at position 2, must have id 2. This also rules out duplicate ids and gaps
    // within a level.
    if (line.id != static_cast<int>(position))
        n["id"].Fail(std::to_string(position) + " (a line's id is its position in lines)");
    line.price = n["price"].Money();
    line.initialPrice = n["initialPrice"].Money();
    line.position = n["position"].Vec3();
    line.visibilityBox = ReadBox(n["visibilityBox"]);
    if (n.Has("placeholderBox")) line.placeholderBox = ReadBox(n["placeholderBox"]);
    line.view = ReadView(n["view"]);
    ReadStation(n["tubesMachine"], line.tubesMachine);
    if (n["tubesMachine"].Has("tubes")) ReadTubesData(n["tubesMachine"]["tubes"], line.tubes);
    const Node container = n["container"];
    ReadStation(container, line.container);
    if (container.Has("piecesPerSellable"))
        line.container.piecesPerSellable = container["piecesPerSellable"].Int32In(1, 1000);
    if (container.Has("maxPiecesCount"))
        line.container.maxPiecesCount = container["maxPiecesCount"].Int32In(1, MaxPieces);
    if (container.Has("bakingSpeed")) line.container.bakingSpeed = container["bakingSpeed"].Number(true);
    // The "intake" key decides whether the container has parts at all. Without it containerParts
    // stays empty and other part keys are not looked at here.
    if (container.Has("intake")) line.containerParts = ReadContainerParts(container);
    if (n.Has("conveyor")) line.conveyor = ReadConveyorData(n["conveyor"]);
    ReadStation(n["sellArea"], line.sellArea);
    if (n.Has("props")) line.props = ReadPropsData(n["props"]);
    return line;
}

// Layer names are free keys, so this walks the raw JSON items and builds each entry's path by hand
// to keep error messages exact.
std::vector<LayerData> ReadLayers(const Node& n) {
    n.Object();
    std::vector<LayerData> layers;
    std::set<int64_t> used;
    for (const auto& [name, value] : n.v->items()) {
        const Node entry(&value, n.path + "." + name);
        if (name.empty()) n.Fail("layer names that are not empty");
        for (const char* builtIn : BuiltInLayers)
            if (name == builtIn) entry.Fail("a name other than the built-in layer \"" + name + "\"");
        const int64_t index = entry.Int(1, Layers::Count - 1, "an integer from 1 to 31");
        // The insert reports false when the number is taken, so two names that both claim 8 stop
        // the load at the second one visited.
        if (!used.insert(index).second) entry.Fail("a layer index no other layer uses");
        layers.push_back({static_cast<int>(index), name});
    }
    if (!n.Has("Selectable")) n["Selectable"].Fail("an integer from 1 to 31");
    return layers;
}

// Checks names against the built-in and the file's own layers but keeps them as text, since bits
// can only be worked out once the layers are defined. An empty list passes here.
std::vector<std::string> ReadMask(const Node& n, const std::vector<LayerData>& layers) {
    const size_t count = n.List("a list of layer names");
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        const Node e = n.At(i);
        const std::string name = e.Text();
        bool known = false;
        for (const char* b : BuiltInLayers)
            known = known || name == b;
        for (const LayerData& l : layers)
            known = known || name == l.name;
        if (!known) e.Fail("a layer named in layers (\"" + name + "\" is none)");
        names.push_back(name);
    }
    return names;
}

// Needs the finished layer list, because the three masks are checked against it.
LevelControllerData ReadLevelController(const Node& n, const std::vector<LayerData>& layers) {
    n.Object();
    LevelControllerData c;
    c.useAutoValues = n["useAutoValues"].Bool();
    if (n.Has("isTutorialAllowed")) c.isTutorialAllowed = n["isTutorialAllowed"].Bool();
    const Node selectables = n["selectablesLayer"];
    c.selectablesLayer = ReadMask(selectables, layers);
    // Looks only in the selectables mask read just above, so it must not be called before that.
    const auto has = [&](const char* name) {
        for (const std::string& s : c.selectablesLayer)
            if (s == name) return true;
        return false;
    };
    // The station filters move stations between these two layers.
    if (!has("Selectable") || has("Default"))
        selectables.Fail("a list with \"Selectable\" and without \"Default\"");
    c.buyableLayer = ReadMask(n["buyableLayer"], layers);
    c.moveablesLayer = ReadMask(n["moveablesLayer"], layers);
    return c;
}

// A fault inside a level template: the whole message, opened by the template's own file name.
struct TemplateError {
    // Kept apart from DataError so that ParseSceneData can pass it on unchanged instead of putting
    // the main file's name in front.
    std::string message;
};

// Serves both the main file and the level templates, so their lines obey the same rules. Line ids
// start again from 0 in each file.
std::vector<LineData> ReadLines(const Node& lines, const std::vector<CharacterLookData>& characters) {
    const size_t count = lines.List("a list of at least one line", 1);
    std::vector<LineData> out;
    for (size_t i = 0; i < count; ++i) {
        out.push_back(ReadLine(lines.At(i), i));
        // Valid only until the next push_back, which may move the vector's storage; it is used
        // within this pass alone.
        LineData& line = out.back();
        // Runs after ReadLine because it is given the sell area's upgrades, which must already be
        // filled.
        ReadSellAreaParts(lines.At(i)["sellArea"], characters, line.sellArea.upgrades, line.sellParts);
    }
    return out;
}

int ReadThemeIndex(const Node& n, const SceneData& d) {
    // The size is made signed before 1 is taken off, as an unsigned 0 would wrap round. Three
    // themes allow 0 to 2; with none loaded, only 0 is accepted.
    const int64_t last = std::max<int64_t>(static_cast<int64_t>(d.colorThemes.size()) - 1, 0);
    return static_cast<int>(n.Int(0, last, "an entry of colorThemes (0 to " + std::to_string(last) + ")"));
}

// Takes only the id, theme and lines from the template; characters and colour themes come from the
// main file's data in d. Each kind of failure, whether reading, parsing or checking, leaves as a
// TemplateError.
LevelData ReadLevelTemplate(const std::filesystem::path& file, const SceneData& d) {
    const std::string source = file.lexically_normal().string();
    std::string text, error;
    if (!ReadInputFile(file, text, error)) throw TemplateError{error};
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        throw TemplateError{source + ": not valid JSON: " + WithoutExceptionTag(e.what())};
    }
    try {
        const Node n(&root, "");
        n.Object();
        LevelData level;
        level.source = source;
        level.id = n["id"].Int32();
        if (n.Has("colorTheme")) level.colorTheme = ReadThemeIndex(n["colorTheme"], d);
        level.lines = ReadLines(n["lines"], d.characters);
        return level;
    } catch (const DataError& e) {
        // A fault at the root has an empty path, so its separator is dropped too. Otherwise the
        // message runs file, field path, fault.
        throw TemplateError{source + ": " + (e.path.empty() ? "" : e.path + ": ") + e.message};
    }
}

// "levels": the template files, read and checked one by one; a level id may serve one level only.
void ReadLevelTemplates(const Node& n, const std::filesystem::path& folder,
                        const std::filesystem::path& fallback, SceneData& d) {
    n.Object();
    // Starts with the main file's own id and is shared by both queues, so a random level cannot
    // reuse the id of a starting one either.
    std::set<int> ids{d.id};
    for (const char* queue : {"starting", "random"}) {
        if (!n.Has(queue)) continue;
        const Node list = n[queue];
        const size_t count = list.List("a list of level files");
        std::vector<LevelData>& out =
            std::string_view(queue) == "starting" ? d.startingLevels : d.randomLevels;
        for (size_t i = 0; i < count; ++i) {
            const Node entry = list.At(i);
            // Joining with an absolute path yields that path alone, so an absolute entry ignores
            // the folder.
            std::filesystem::path file = folder / entry.Text();
            std::error_code ec;
            // The fallback is used only when the file is absent from the folder and present there.
            // If both lack it, the first path is kept and named in the error. The error_code
            // overloads return false on a failed lookup instead of throwing.
            if (!fallback.empty() && !std::filesystem::exists(file, ec) &&
                std::filesystem::exists(fallback / entry.Text(), ec))
                file = fallback / entry.Text();
            LevelData level = ReadLevelTemplate(file, d);
            // A repeated id is blamed on the entry in the main file's list, since neither level is
            // wrong by itself. The message uses level before the move below empties it.
            if (!ids.insert(level.id).second)
                entry.Fail("a level whose id no other level uses (" + level.source + " has id " +
                           std::to_string(level.id) + ")");
            out.push_back(std::move(level));
        }
    }
}

// The order of reads matters: layers come before the controller and ropes that name them, colour
// themes before the index into them, and characters before the lines that use them.
SceneData ReadScene(const Node& root, const std::filesystem::path& folder,
                    const std::filesystem::path& fallback) {
    root.Object();
    SceneData d;
    d.id = root["id"].Int32();
    d.layers = ReadLayers(root["layers"]);
    d.levelController = ReadLevelController(root["levelController"], d.layers);
    if (root.Has("moneyVault")) d.moneyVault = ReadMoneyVaultData(root["moneyVault"]);
    if (root.Has("vibration")) d.vibrationDelay = root["vibration"].Object()["delay"].Number(true);
    if (root.Has("ropes")) ReadRopesData(root["ropes"], d.layers, d.ropes);
    if (root.Has("colorThemes")) d.colorThemes = ReadColorThemes(root["colorThemes"]);
    if (root.Has("windows")) ReadWindowsData(root["windows"], d.windows);
    if (root.Has("offline")) ReadOfflineData(root["offline"], d.offline);
    if (root.Has("characters")) d.characters = ReadCharacters(root["characters"]);
    if (root.Has("colorTheme")) d.colorTheme = ReadThemeIndex(root["colorTheme"], d);
    d.lines = ReadLines(root["lines"], d.characters);
    // Comes last because the templates are checked against the id, themes and characters already
    // in d.
    if (root.Has("levels")) ReadLevelTemplates(root["levels"], folder, fallback, d);
    return d;
}

} // namespace

// Turns the exceptions of the readers into a false return and one message.
bool ParseSceneData(std::string_view text, std::string_view source, SceneData& out, std::string& error,
                    const std::filesystem::path& templates) {
    const std::string prefix = std::string(source) + ": ";
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        error = prefix + "not valid JSON: " + WithoutExceptionTag(e.what());
        return false;
    }
    try {
        // Template paths start from the folder part of source: "data/level.json" gives "data", and
        // a bare file name gives an empty folder, so paths are then relative to the working
        // directory.
        SceneData data = ReadScene(Node(&root, ""), std::filesystem::path(source).parent_path(), templates);
        // Reached only after the whole scene has been read, so a fault halfway leaves the caller's
        // data as it was.
        out = std::move(data);
        return true;
    } catch (const DataError& e) {
        error = prefix + (e.path.empty() ? "" : e.path + ": ") + e.message;
        return false;
    } catch (const TemplateError& e) {
        error = e.message;
        return false;
    }
}

// The path doubles as the source name, so it opens the messages and also sets the folder for level
// templates.
bool LoadSceneData(const std::filesystem::path& path, SceneData& out, std::string& error,
                   const std::filesystem::path& templates) {
    std::string text;
    if (!ReadInputFile(path, text, error)) return false;
    return ParseSceneData(text, path.string(), out, error, templates);
}

// Call this before LayerMask, which looks the names up in the engine.
void DefineLayers(const SceneData& data) {
    for (const LayerData& l : data.layers)
        Layers::Define(l.index, l.name);
}

// Joins one bit pattern per name, so repeated names change nothing and an empty list gives 0.
uint32_t LayerMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (const std::string& n : names)
        mask |= Layers::MaskOf(Layers::NameToLayer(n));
    return mask;
}
