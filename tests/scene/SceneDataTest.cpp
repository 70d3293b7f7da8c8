/*
 * Follows the level data from JSON text to a running scene. The bundled level is loaded and
 * checked, then broken in one place at a time to compare the exact error text, and finally built
 * into a scene whose objects, props and report are inspected. DefaultJson hands the table of
 * faults a fresh document to edit, while the template test works on copies in a temporary folder.
 * The build tests keep one order: load the data, build the scene, run a frame, load the level,
 * then buy lines. Many expected numbers come from the bundled level, so editing that data can call
 * for changes here.
 */
#include "../core/LineFixture.h"
#include "container/AutoBaker.h"
#include "container/Conveyor.h"
#include "effects/ColorsController.h"
#include "effects/ParticlesController.h"
#include "sell/CashRegister.h"
#include "sell/Costumer.h"
#include "sell/Worker.h"

#include "core/LevelReport.h"
#include "effects/VibrationController.h"
#include "input/CameraController.h"
#include "input/VirtualCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/rope/scene/RopeWorld.h"
#include "platform/ui/Text.h"
#include "scene/GameScene.h"
#include "scene/LevelBuilder.h"
#include "scene/SceneData.h"
#include "tube/AutoSaw.h"
#include "tube/MovingProps.h"
#include "tube/Saw.h"
#include "tube/Shredder.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"
#include "ui/widgets/ProgressBar.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace linetest;
using Json = nlohmann::json;

namespace {

// JL_SOURCE_DIR is fixed when the tests are compiled, so the file is found whatever the working
// directory of the run.
const fs::path DefaultLevel = fs::path(JL_SOURCE_DIR) / "data" / "level.json";

// The bundled file, its level templates named by absolute paths so that any source name finds them.
Json DefaultJson() {
    // The file is read and parsed anew on each call, so a caller can edit the result without
    // touching what the next caller gets.
    std::ifstream in(DefaultLevel);
    Json j = Json::parse(in);
    // Under "levels" each key holds a list of paths relative to the level file's folder. Template
    // paths are looked up beside the source name given to the parser, and the fault table passes
    // the bare name "data/level.json", which would otherwise tie the lookup to the working
    // directory.
    for (auto& [queue, files] : j["levels"].items())
        for (Json& file : files)
            file = (DefaultLevel.parent_path() / file.get<std::string>()).string();
    return j;
}

// Pins the shape of the bundled level that the other tests build on: five lines, at least two
// upgrades per station and three registers per line. Changing one of these in the data breaks
// index accesses or counts further down as well.
TEST(SceneData, DefaultLevelFileLoads) {
    SceneData data;
    std::string error;
    // An assertion and not an expectation, because the rest reads from data; the parser's own
    // message is printed on failure.
    ASSERT_TRUE(LoadSceneData(DefaultLevel, data, error)) << error;
    ASSERT_EQ(data.lines.size(), 5u);
    for (size_t i = 0; i < data.lines.size(); ++i) {
        const LineData& line = data.lines[i];
        // Ids count from 0 and equal the position in the list. The parser insists on the same
        // rule, as the "line id" case below shows.
        EXPECT_EQ(line.id, static_cast<int>(i));
        // The comparison of levels further down reads upgrades[1] of two of these stations, which
        // needs two entries.
        EXPECT_GE(line.tubesMachine.upgrades.size(), 2u);
        EXPECT_GE(line.container.upgrades.size(), 2u);
        EXPECT_GE(line.sellArea.upgrades.size(), 2u);
        EXPECT_TRUE(line.sellParts.present);
        // The number of registers is also the upper bound for cashRegistersCount in the upgrades,
        // hence the "0 to 3" in the "too many registers" message.
        EXPECT_EQ(line.sellParts.registers.size(), 3u);
        EXPECT_FALSE(line.sellParts.workerTemplates.empty());
        EXPECT_FALSE(line.sellParts.costumerTemplates.empty());
        EXPECT_TRUE(line.conveyor.has_value()) << "every line has a conveyor";
        // Has to stop the test on failure, since the next line dereferences the optional.
        ASSERT_TRUE(line.containerParts.has_value()) << "and a container with its bin and backpack";
        EXPECT_TRUE(line.containerParts->autoBaker.has_value());
    }
    // The first line costs nothing, so the build test can buy it before it hands out any gold.
    EXPECT_EQ(data.lines[0].price, 0u);
    EXPECT_GT(data.lines[1].price, 0u);
    EXPECT_EQ(data.levelController.selectablesLayer, std::vector<std::string>{"Selectable"});
}

// One row of the table of faults: how to spoil a valid document and the error that must come back.
struct BrokenCase {
    const char* what;
    // Edits the document in place. It should bring in a single fault, because only one message is
    // compared.
    std::function<void(Json&)> breakIt;
    // The whole error text, source name included. It is compared for equality, so a change of
    // wording in the parser has to be repeated here.
    const char* message;
};

// Runs each fault through the real text parser and demands three things: the parse fails, the
// message names the exact field, and the output keeps its old content.
TEST(SceneData, BrokenFilesNameTheFaultyField) {
    // A message is the source name, the path of the field and what was expected there. Keys are
    // joined by dots and list positions count from 0, so lines[2].container.upgrades[3] is the
    // fourth container upgrade of the third line. An erased field reads "missing (expected ...)",
    // a present but wrong one just "expected ...". A fault of the root has no path at all, as in
    // the last row.
    const BrokenCase cases[] = {
        {"target 0", [](Json& j) { j["lines"][2]["container"]["upgrades"][3]["targetProgress"] = 0; },
         "data/level.json: lines[2].container.upgrades[3].targetProgress: expected an integer ≥ 1"},
        {"target text", [](Json& j) { j["lines"][0]["sellArea"]["upgrades"][1]["targetProgress"] = "3"; },
         "data/level.json: lines[0].sellArea.upgrades[1].targetProgress: expected an integer ≥ 1"},
        {"target 2.5", [](Json& j) { j["lines"][0]["sellArea"]["upgrades"][1]["targetProgress"] = 2.5; },
         "data/level.json: lines[0].sellArea.upgrades[1].targetProgress: expected an integer ≥ 1"},
        {"finish rope never full", [](Json& j) { j["lines"][2]["props"]["finishRopes"][0]["maxCount"] = 0; },
         "data/level.json: lines[2].props.finishRopes[0].maxCount: expected an integer from 1 to 1000"},
        {"saw path empty",
         [](Json& j) { j["lines"][3]["props"]["moveableSaws"][0]["points"] = Json::array(); },
         "data/level.json: lines[3].props.moveableSaws[0].points: expected a list of at least one point"},
        {"no price", [](Json& j) { j["lines"][1].erase("price"); },
         "data/level.json: lines[1].price: missing (expected an integer ≥ 0)"},
        {"negative price", [](Json& j) { j["lines"][1]["price"] = -5; },
         "data/level.json: lines[1].price: expected an integer ≥ 0"},
        {"price pair",
         [](Json& j) {
             // The JSON library turns this brace list into an array of three numbers, one more
             // than the pair the field takes.
             j["lines"][0]["tubesMachine"]["upgrades"][2]["price"] = {1, 2, 3};
         },
         "data/level.json: lines[0].tubesMachine.upgrades[2].price: expected [x, y] with two numbers ≥ 0"},
        {"flag", [](Json& j) { j["lines"][0]["tubesMachine"]["upgrades"][1]["enableSaw"] = 1; },
         "data/level.json: lines[0].tubesMachine.upgrades[1].enableSaw: expected true or false"},
        {"auto data",
         [](Json& j) { j["lines"][1]["container"]["autoUpgradeData"].erase("stageIncomeMultiplier"); },
         "data/level.json: lines[1].container.autoUpgradeData.stageIncomeMultiplier: missing (expected a "
         "number ≥ 0)"},
        {"no upgrades", [](Json& j) { j["lines"][0]["sellArea"]["upgrades"] = Json::array(); },
         "data/level.json: lines[0].sellArea.upgrades: expected a list of at least one upgrade"},
        {"line id", [](Json& j) { j["lines"][1]["id"] = 2; },
         "data/level.json: lines[1].id: expected 1 (a line's id is its position in lines)"},
        {"station", [](Json& j) { j["lines"][2].erase("tubesMachine"); },
         "data/level.json: lines[2].tubesMachine: missing (expected an object)"},
        {"mask",
         [](Json& j) {
             // "Buyable" is a known layer and "Shop" is not, so the path carries the index 1 of
             // the faulty entry instead of naming the list alone.
             j["levelController"]["buyableLayer"] = {"Buyable", "Shop"};
         },
         "data/level.json: levelController.buyableLayer[1]: expected a layer named in layers (\"Shop\" is "
         "none)"},
        {"selectables",
         [](Json& j) {
             // Both names are known layers here; the fault lies in their combination. That is why
             // the message names the whole list without an index.
             j["levelController"]["selectablesLayer"] = {"Selectable", "Default"};
         },
         "data/level.json: levelController.selectablesLayer: expected a list with \"Selectable\" and without "
         "\"Default\""},
        {"layer index", [](Json& j) { j["layers"]["Buyable"] = 32; },
         "data/level.json: layers.Buyable: expected an integer from 1 to 31"},
        {"view",
         [](Json& j) {
             j["lines"][1]["sellArea"]["view"]["eulerAngles"] = {0, 0};
         },
         "data/level.json: lines[1].sellArea.view.eulerAngles: expected [x, y, z] with three numbers"},
        {"pick box",
         [](Json& j) {
             // One negative component is enough to refuse the size, and the message names the
             // vector, not the component.
             j["lines"][0]["container"]["collider"]["size"] = {1, -1, 1};
         },
         "data/level.json: lines[0].container.collider.size: expected [x, y, z] with three numbers ≥ 0"},
        {"buy box", [](Json& j) { j["lines"][2]["placeholderBox"].erase("center"); },
         "data/level.json: lines[2].placeholderBox.center: missing (expected [x, y, z] with three numbers)"},
        {"too many registers",
         [](Json& j) { j["lines"][1]["sellArea"]["upgrades"][3]["cashRegistersCount"] = 4; },
         "data/level.json: lines[1].sellArea.upgrades[3].cashRegistersCount: expected an integer from 0 to 3 "
         "(the registers there are)"},
        {"unknown character",
         [](Json& j) { j["lines"][0]["sellArea"]["costumers"]["templates"][1] = "ghost"; },
         "data/level.json: lines[0].sellArea.costumers.templates[1]: expected a character named in "
         "characters "
         "(\"ghost\" is none)"},
        {"worker spot", [](Json& j) { j["lines"][2]["sellArea"]["registers"][2].erase("workerPosition"); },
         "data/level.json: lines[2].sellArea.registers[2].workerPosition: missing (expected [x, y, z] with "
         "three "
         "numbers)"},
        {"no workers", [](Json& j) { j["lines"][0]["sellArea"].erase("workers"); },
         "data/level.json: lines[0].sellArea.workers: missing (expected an object)"},
        {"character colour",
         [](Json& j) {
             // Three numbers are refused where four are expected: the alpha value has no default.
             j["characters"]["worker"]["body"] = {1, 1, 1};
         },
         "data/level.json: characters.worker.body: expected [r, g, b, a] with four numbers ≥ 0"},
        {"belt", [](Json& j) { j["lines"][1]["conveyor"]["belt"].erase("size"); },
         "data/level.json: lines[1].conveyor.belt.size: missing (expected [x, y, z] with three numbers ≥ 0)"},
        {"wind force",
         [](Json& j) {
             j["lines"][0]["conveyor"]["windZone"]["force"] = {1, 0};
         },
         "data/level.json: lines[0].conveyor.windZone.force: expected [x, y, z] with three numbers"},
        {"backpack width", [](Json& j) { j["lines"][2]["container"]["backpack"]["widthCount"] = 0; },
         "data/level.json: lines[2].container.backpack.widthCount: expected an integer from 1 to 10"},
        {"pieces by the billion",
         [](Json& j) { j["lines"][1]["container"]["upgrades"][0]["maxPiecesCount"] = 1000000000; },
         "data/level.json: lines[1].container.upgrades[0].maxPiecesCount: expected an integer from 1 to "
         "5000"},
        {"backpack rows by the million",
         [](Json& j) { j["lines"][0]["container"]["upgrades"][2]["backpackRowsCount"] = 1000000; },
         "data/level.json: lines[0].container.upgrades[2].backpackRowsCount: expected an integer from 0 to "
         "100"},
        {"belt backwards", [](Json& j) { j["lines"][0]["conveyor"]["speed"] = -1; },
         "data/level.json: lines[0].conveyor.speed: expected a number from 0 to 20"},
        {"belt at 1e30", [](Json& j) { j["lines"][3]["conveyor"]["speed"] = 1e30; },
         "data/level.json: lines[3].conveyor.speed: expected a number from 0 to 20"},
        {"tube a kilometre long",
         [](Json& j) { j["lines"][0]["tubesMachine"]["tubes"]["extruders"][0]["initialLength"] = 1000; },
         "data/level.json: lines[0].tubesMachine.tubes.extruders[0].initialLength: expected a number > 0 and "
         "≤ 50"},
        {"rank past the integers",
         [](Json& j) {
             // 2147483647 is the largest 32-bit signed integer, so it would still fit an int; it
             // is refused for lying above 10000001. The low end 1 is in range, which is why the
             // path ends in [1], the high end.
             j["windows"]["completed"]["leaderboard"]["initialRank"] = {1, 2147483647};
         },
         "data/level.json: windows.completed.leaderboard.initialRank[1]: expected [low, high] with two "
         "integers from 1 to "
         "10000001"},
        {"rank steps past the integers",
         [](Json& j) {
             // Same shape as the rank above with other bounds: 20 passes, the high end exceeds
             // 1000000, and the index 1 is named again.
             j["windows"]["completed"]["leaderboard"]["rankDecrement"] = {20, 2147483647};
         },
         "data/level.json: windows.completed.leaderboard.rankDecrement[1]: expected [low, high] with two "
         "integers from 0 to "
         "1000000"},
        {"no sellables", [](Json& j) { j["lines"][0]["container"]["sellables"] = Json::array(); },
         "data/level.json: lines[0].container.sellables: expected a list of at least one sellable"},
        {"jelly size",
         [](Json& j) {
             // The zero in the middle is the fault. A sellable needs each side above 0, while the
             // pick box further up accepts sides of 0 and only refuses negative ones.
             j["lines"][0]["container"]["sellables"][0]["size"] = {0.2, 0, 0.2};
         },
         "data/level.json: lines[0].container.sellables[0].size: expected [x, y, z] with three numbers > 0"},
        {"no bin", [](Json& j) { j["lines"][1]["container"].erase("bin"); },
         "data/level.json: lines[1].container.bin: missing (expected a list of boxes)"},
        {"baker exit", [](Json& j) { j["lines"][0]["container"]["autoBaker"].erase("exitPoint"); },
         "data/level.json: lines[0].container.autoBaker.exitPoint: missing (expected [x, y, z] with three "
         "numbers)"},
        {"vault", [](Json& j) { j["moneyVault"]["maxAmount"] = 0; },
         "data/level.json: moneyVault.maxAmount: expected an integer ≥ 1"},
        {"six extruders",
         [](Json& j) {
             // The bundled line already has five extruders. Appending a copy of a valid one breaks
             // nothing but the count, so the message speaks of the list and not of a field inside
             // the sixth entry.
             Json& e = j["lines"][1]["tubesMachine"]["tubes"]["extruders"];
             e.push_back(e[0]);
         },
         "data/level.json: lines[1].tubesMachine.tubes.extruders: expected a list of 1 to 5 extruders"},
        {"tube length",
         [](Json& j) { j["lines"][0]["tubesMachine"]["tubes"]["extruders"][2]["maxLength"] = 0; },
         "data/level.json: lines[0].tubesMachine.tubes.extruders[2].maxLength: expected a number > 0 and ≤ "
         "50"},
        {"no eater",
         [](Json& j) {
             // An empty list is a fault of its own, distinct from a missing one: the key is there,
             // so the message does not say "missing".
             j["lines"][2]["tubesMachine"]["tubes"]["shredder"]["destroyerColliders"] = Json::array();
         },
         "data/level.json: lines[2].tubesMachine.tubes.shredder.destroyerColliders: expected a list of at "
         "least one "
         "box"},
        {"jelly colour",
         [](Json& j) {
             j["lines"][0]["tubesMachine"]["tubes"]["jellyColor"] = {1, 0, 0};
         },
         "data/level.json: lines[0].tubesMachine.tubes.jellyColor: expected [r, g, b, a] with four numbers ≥ "
         "0"},
        {"saw path", [](Json& j) { j["lines"][0]["tubesMachine"]["tubes"]["autoSaw"].erase("points"); },
         "data/level.json: lines[0].tubesMachine.tubes.autoSaw.points: missing (expected a list of at least "
         "one "
         "point)"},
        {"pin", [](Json& j) { j["lines"][0]["tubesMachine"]["tubes"]["pins"][1]["pulloutThreshold"] = -1; },
         "data/level.json: lines[0].tubesMachine.tubes.pins[1].pulloutThreshold: expected a number ≥ 0"},
        {"rope layer", [](Json& j) { j["ropes"]["pieceLayer"] = "Pieces"; },
         "data/level.json: ropes.pieceLayer: expected a layer named in layers (\"Pieces\" is none)"},
        {"zone gap",
         [](Json& j) {
             // The zone before this one ends at 0.35. Moving this start to 0.4 leaves 0.35 to 0.4
             // without a zone, and the message gives the point where the cover stops. The check
             // spans all zones, so the path names the list, not zones[2].
             j["windows"]["completed"]["zones"][2]["range"] = {0.4, 0.65};
         },
         "data/level.json: windows.completed.zones: expected zones that cover [0, 1] without gaps (uncovered "
         "from 0.350000)"},
        {"cut-out", [](Json& j) { j["windows"]["tutorial"]["containerMask"].erase("size"); },
         "data/level.json: windows.tutorial.containerMask.size: missing (expected [x, y] with two numbers ≥ "
         "0)"},
        {"offline cap", [](Json& j) { j["offline"]["capHours"] = 0; },
         "data/level.json: offline.capHours: expected hours above 0 and at most 720"},
        {"offline factor", [](Json& j) { j["offline"]["rateFactor"] = -0.5; },
         "data/level.json: offline.rateFactor: expected a number ≥ 0"},
        {"offline block", [](Json& j) { j["offline"] = 3; }, "data/level.json: offline: expected an object"},
        {"level id", [](Json& j) { j.erase("id"); }, "data/level.json: id: missing (expected an integer)"},
        {"root", [](Json& j) { j = Json::array(); }, "data/level.json: expected an object"},
    };
    for (const BrokenCase& c : cases) {
        // A fresh document for each case, so that faults do not pile up from one row to the next.
        Json j = DefaultJson();
        c.breakIt(j);
        SceneData data;
        // A marker written before the parse. A parser that filled the output while still reading
        // could overwrite it before it met the fault; the last check of the loop looks for the
        // marker again.
        data.id = 42;
        std::string error;
        // The edited document goes back to text, so the case passes through the same entry point
        // as a real file. The name is only a label for the messages here, since the text is handed
        // over directly.
        EXPECT_FALSE(ParseSceneData(j.dump(), "data/level.json", data, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_EQ(data.id, 42) << c.what << ": the output is left as it was";
    }
}

// Covers the failures that come before any field is looked at: a file that does not open, and text
// that is not JSON.
TEST(SceneData, UnreadableFilesSayWhy) {
    SceneData data;
    std::string error;
    EXPECT_FALSE(LoadSceneData("/nonexistent/level.json", data, error));
    EXPECT_EQ(error, "/nonexistent/level.json: cannot be opened");
    // The list opened on the second line is closed by a brace. The line break in the text is there
    // to show that the error counts lines.
    EXPECT_FALSE(ParseSceneData("{\"id\": 0,\n  \"lines\": [}", "data/level.json", data, error));
    // rfind with start position 0 returns 0 only if the message begins with this text. The
    // remainder is the JSON library's wording and is left open.
    EXPECT_EQ(error.rfind("data/level.json: not valid JSON: parse error at line 2", 0), 0u) << error;
}

// The bundled levels: at least three starting and two random ones, each with its own theme, line
// placement, props and a line count of 4 to 6, their prices and incomes raised from level to level in
// the order they are played.
TEST(SceneData, TheBundledLevelsEachLookAndPayTheirOwnWay) {
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(DefaultLevel, data, error)) << error;
    // Two queued starting levels and the file's own one make three.
    ASSERT_GE(data.startingLevels.size(), 2u) << "three starting levels with the file's own";
    ASSERT_GE(data.randomLevels.size(), 2u);
    // The file's own level comes first, then the starting queue, then the random ones. The order
    // matters, because each level is compared with its neighbour at k - 1.
    std::vector<LevelData> levels{data.OwnLevel()};
    levels.insert(levels.end(), data.startingLevels.begin(), data.startingLevels.end());
    levels.insert(levels.end(), data.randomLevels.begin(), data.randomLevels.end());
    // The three sets collect one key per level. A repeated key is dropped by the set, so at the
    // end a size equal to the number of levels means that no two levels share it.
    std::set<int> themes;
    std::set<std::vector<float>> placements;
    std::set<std::vector<size_t>> props;
    for (size_t k = 0; k < levels.size(); ++k) {
        const LevelData& level = levels[k];
        SCOPED_TRACE("level id " + std::to_string(level.id));
        EXPECT_GE(level.lines.size(), 4u);
        EXPECT_LE(level.lines.size(), 6u);
        themes.insert(level.colorTheme);
        std::vector<float> place;
        std::vector<size_t> prop;
        for (const LineData& line : level.lines) {
            // The placement key is the x and z of each line in order; height is left out, so
            // levels that differ only in y would count as placed alike.
            place.insert(place.end(), {line.position.x, line.position.z});
            // Packs four counts into one number, a decimal digit for each. Two static saws, one
            // moveable saw, no mover and three rotating platforms give 2 + 10 + 0 + 3000 = 3012.
            // The digits stay apart as long as each count is below ten.
            prop.push_back(line.props.staticSaws.size() + 10 * line.props.moveableSaws.size() +
                           100 * line.props.movers.size() + 1000 * line.props.rotatingPlatforms.size());
        }
        placements.insert(place);
        props.insert(prop);
        // The first level has no predecessor to be dearer than.
        if (k == 0) continue;
        // The second line stands for its level, as the first line of the file's own level is free.
        // The comparisons are strict: a level that merely repeats the price before it fails.
        const LineData& line = level.lines[1];
        const LineData& before = levels[k - 1].lines[1];
        EXPECT_GT(line.price, before.price);
        EXPECT_GT(line.initialPrice, before.initialPrice);
        EXPECT_GT(line.tubesMachine.upgrades[1].price.x, before.tubesMachine.upgrades[1].price.x);
        EXPECT_GT(line.sellArea.upgrades[1].additionalIncome.y,
                  before.sellArea.upgrades[1].additionalIncome.y);
    }
    EXPECT_EQ(themes.size(), levels.size()) << "a colour theme each";
    EXPECT_EQ(placements.size(), levels.size()) << "lines placed each their own way";
    EXPECT_EQ(props.size(), levels.size()) << "props each their own way";
}

// A fault in a level template names the template's file and the field, as data/level.json's do.
TEST(SceneData, ABrokenLevelTemplateNamesItsFileAndField) {
    // The process id keeps test runs going on at the same time out of each other's folders, and
    // the removal clears what an aborted run with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("jl-templates-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    // Every template is copied, not just the one that gets broken, so that the other entries of
    // the level lists still load and the intended fault is the one reported.
    for (const auto& entry : fs::directory_iterator(DefaultLevel.parent_path() / "levels"))
        fs::copy_file(entry.path(), dir / "levels" / entry.path().filename());
    // Kept as text and parsed again for each case. Unlike in DefaultJson the template paths stay
    // relative, so they lead to the copies in the temporary folder.
    std::ifstream in(DefaultLevel);
    const std::string level((std::istreambuf_iterator<char>(in)), {});
    const std::string harbour = (dir / "levels" / "harbour.json").string();
    // Like BrokenCase, but the edit gets both the level file and one template, and the message is
    // a std::string because it contains the temporary path.
    struct Case {
        const char* what;
        std::function<void(Json& root, Json& harbour)> breakIt;
        std::string message;
    };
    // A fault inside the template is reported under the template's path, with field paths that
    // start at its own root. A fault in the lists, or a clash between files, is reported under
    // level.json. The clashing id belongs to the second kind: the template is valid taken alone,
    // so the message points at its list entry and adds the file and the id.
    const std::vector<Case> cases = {
        {"a field", [](Json&, Json& h) { h["lines"][1].erase("price"); },
         harbour + ": lines[1].price: missing (expected an integer ≥ 0)"},
        {"a station", [](Json&, Json& h) { h["lines"][3]["container"]["upgrades"][2]["targetProgress"] = 0; },
         harbour + ": lines[3].container.upgrades[2].targetProgress: expected an integer ≥ 1"},
        {"the theme", [](Json&, Json& h) { h["colorTheme"] = 9; },
         harbour + ": colorTheme: expected an entry of colorThemes (0 to 4)"},
        {"no lines", [](Json&, Json& h) { h["lines"] = Json::array(); },
         harbour + ": lines: expected a list of at least one line"},
        {"an id taken", [](Json&, Json& h) { h["id"] = 0; },
         dir.string() + "/level.json: levels.starting[0]: expected a level whose id no other level uses (" +
             harbour + " has id 0)"},
        {"no file", [](Json& r, Json&) { r["levels"]["random"][1] = "levels/none.json"; },
         (dir / "levels" / "none.json").string() + ": cannot be opened"},
        {"not a list", [](Json& r, Json&) { r["levels"]["random"] = "levels/canyon.json"; },
         dir.string() + "/level.json: levels.random: expected a list of level files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json root = Json::parse(level);
        // Read from the source folder and not from the copy, which still holds the fault of the
        // case before.
        std::ifstream h(DefaultLevel.parent_path() / "levels" / "harbour.json");
        Json template_ = Json::parse(h);
        c.breakIt(root, template_);
        // The temporary stream closes at the end of this statement, so the parser below reads a
        // complete file. Cases that break only the level file write a sound template here and
        // thereby repair the copy.
        std::ofstream(harbour) << template_.dump();
        SceneData data;
        std::string error;
        // No level.json is ever written to the folder. The name serves the messages and tells the
        // parser in which folder the templates lie.
        EXPECT_FALSE(ParseSceneData(root.dump(), (dir / "level.json").string(), data, error));
        EXPECT_EQ(error, c.message);
    }
    fs::remove_all(dir);
}

// Adds nothing to LineTest but a suite name of its own.
class SceneBuildTest : public LineTest {};

// First inspects the scene as built, line by line against the data, then plays a little: one
// purchase, one paid upgrade step and one vibration. The report must show exactly these and zeros
// elsewhere.
TEST_F(SceneBuildTest, DefaultLevelBuildsIntoLinesWithStationsAndReports) {
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(DefaultLevel, data, error)) << error;
    // Compared as a difference, so errors logged before the build do not count.
    const int64_t errorsBefore = Log::Count(LogLevel::Error);
    BuildGameScene(*scene, data);
    EXPECT_EQ(Log::Count(LogLevel::Error), errorsBefore); // every view found the camera rig
    Level* level = scene->FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->ProductionLines.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        ProductionLine* line = level->ProductionLines[static_cast<size_t>(i)];
        EXPECT_EQ(line->Id(), i);
        EXPECT_EQ(line->Index(), i);
        EXPECT_EQ(line->level, level);
        for (ProductionSegment* s : StationsOf(line)) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->productionLine, line);
            EXPECT_FALSE(s->baseUpgrades.empty());
            EXPECT_EQ(Layers::LayerToName(s->gameObject()->Layer()), "Selectable");
            EXPECT_NE(s->virtualCamera, nullptr);
        }
        ASSERT_NE(line->virtualCamera, nullptr);
        // Only the first line's camera starts with the selected priority, which is why the first
        // line is visible and the second is not once frames have run.
        EXPECT_EQ(line->virtualCamera->Priority(),
                  i == 0 ? CameraController::SelectedPriority : CameraController::IdlePriority);
        // Every part of the line's chain, as the data places it.
        const TubesMachine* tubes = line->tubesMachine();
        EXPECT_EQ(tubes->tubeExtruders.size(), 5u);
        EXPECT_EQ(tubes->pins.size(), data.lines[size_t(i)].tubes.pins.size());
        EXPECT_FALSE(tubes->pins.empty());
        ASSERT_NE(tubes->shredder, nullptr);
        // A shredder needs colliders of both kinds, told apart only by the tag of their objects;
        // each comparison adds 1 for a match and 0 otherwise.
        int shredding = 0, destroying = 0;
        for (const Collider* c : tubes->shredder->gameObject()->GetComponentsInChildren<Collider>(true)) {
            shredding += c->gameObject()->Tag() == "Shredder";
            destroying += c->gameObject()->Tag() == "Destroyer";
        }
        EXPECT_GT(shredding, 0);
        EXPECT_GT(destroying, 0);
        ASSERT_NE(tubes->autoSaw, nullptr);
        EXPECT_FALSE(tubes->autoSaw->points.empty());
        ASSERT_NE(line->conveyor, nullptr);
        EXPECT_NE(line->conveyor->windZone, nullptr);
        EXPECT_NE(line->container()->backpack, nullptr);
        EXPECT_NE(line->container()->autoBaker, nullptr);
        ASSERT_NE(line->sellArea()->cashRegisters, nullptr);
        EXPECT_EQ(line->sellArea()->cashRegisters->AllCashRegisters().size(), 3u);
        ASSERT_NE(line->sellArea()->workersController, nullptr);
        EXPECT_FALSE(line->sellArea()->workersController->workerPrefabs.empty());
        ASSERT_NE(line->sellArea()->costumersController, nullptr);
        EXPECT_FALSE(line->sellArea()->costumersController->costumerPrefabs.empty());
        // Compares with the earlier lines only, which still covers each pair once: 0 + 1 + 2 + 3 +
        // 4 = 10 comparisons for five lines.
        for (int j = 0; j < i; ++j) // each line's jelly has its own colour
            EXPECT_NE(data.lines[size_t(i)].tubes.jellyColor, data.lines[size_t(j)].tubes.jellyColor);
        if (i > 0) { // each later line sells dearer and costs more than the one before
            EXPECT_GT(line->initialPrice, level->ProductionLines[size_t(i - 1)]->initialPrice);
            EXPECT_GT(line->price, level->ProductionLines[size_t(i - 1)]->price);
        }
    }
    EXPECT_EQ(VibrationController::Instance->delay, data.vibrationDelay);
    // Every shared effect is wired: callers play them without checking.
    ParticlesController* fx = ParticlesController::Instance;
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->HitPS && fx->SplashPS && fx->SmokePS && fx->Fireworks);

    // The first line is free; buying it and paying a step shows up in the report.
    Frames(1);
    // Both build tests run one frame before loading the level and buy only after it.
    level->Load();
    ProductionLine* first = level->ProductionLines[0];
    ASSERT_TRUE(first->TryToBuy());
    CurrencyController::Instance->Gold.Amount = 1000; // the scene's own controller
    // Pays for a single step. In the report below it turns the container's progress from 0 to 1
    // and its level from 1 to 2, while upgrade_index stays 0.
    first->container()->TryToUpgrade();
    Frames(2);
    EXPECT_TRUE(first->IsVisible()); // the scene's camera looks at the first line
    EXPECT_FALSE(level->ProductionLines[1]->IsVisible());

    VibrationController::Instance->TriggerMediumImpact();
    // Starts the report with a list of one line that already has a field. AddLevelReport has to
    // extend that list to five entries and merge into the first one instead of replacing it.
    Json report = {{"lines", {{{"frames_seen", 4}}}}};
    AddLevelReport(report, level, 0);
    EXPECT_EQ(report["lines_bought"], Json::array({0}));
    EXPECT_EQ(report["selected_line"], 0);
    ASSERT_EQ(report["lines"].size(), 5u);
    const Json& line0 = report["lines"][0];
    EXPECT_EQ(line0["frames_seen"], 4); // fields of others are kept
    EXPECT_EQ(line0["id"], 0);
    EXPECT_EQ(line0["bought"], true);
    EXPECT_EQ(line0["fully_upgraded"], false);
    // The untouched tubes station shows the starting values: progress counts from 0, level from 1.
    EXPECT_EQ(line0["stations"]["container"], (Json{{"upgrade_index", 0}, {"progress", 1}, {"level", 2}}));
    EXPECT_EQ(line0["stations"]["tubes"], (Json{{"upgrade_index", 0}, {"progress", 0}, {"level", 1}}));
    EXPECT_EQ(report["lines"][2]["bought"], false);
    // The bought line's sell area staffed itself from its first upgrade; nothing is sold yet.
    EXPECT_EQ(line0["workers"], data.lines[0].sellArea.upgrades[0].WorkersCount);
    EXPECT_EQ(line0["customers"], data.lines[0].sellArea.upgrades[0].CostumersCount);
    EXPECT_EQ(line0["products_sold"], 0);
    EXPECT_EQ(line0["gold_earned"], 0);
    EXPECT_EQ(report["lines"][1]["workers"], 0);
    EXPECT_EQ(report["products_sold"], 0);
    EXPECT_EQ(report["haptics"]["medium"], 1);
    EXPECT_EQ(report["haptics"]["light"], 0);
    // Kinds that never fired are listed too, with a count of 0, so the size does not depend on
    // what was triggered.
    EXPECT_EQ(report["haptics"].size(), 7u);
    EXPECT_EQ(line0["container_pieces"], 0);
    EXPECT_EQ(line0["container_sellables"], 0);
    EXPECT_EQ(report["vault_coins"], 0);
    EXPECT_EQ(line0["tubes_torn"], 0);
    EXPECT_EQ(line0["pieces_spawned"], 0);
    EXPECT_EQ(line0["pins_pulled"], 0);

    // Five extruders with their tubes, the shredder, the saw and the pins; the bought line shows only
    // its first tube and no saw.
    TubesMachine* tubes = first->tubesMachine();
    ASSERT_EQ(tubes->tubeExtruders.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // All five extruders own a tube from the start; the inactive ones differ only in being
        // switched off.
        ASSERT_NE(tubes->tubeExtruders[i]->GetTube(), nullptr);
        EXPECT_EQ(tubes->tubeExtruders[i]->gameObject()->ActiveSelf(), i == 0);
    }
    ASSERT_NE(tubes->shredder, nullptr);
    ASSERT_NE(tubes->autoSaw, nullptr);
    EXPECT_FALSE(tubes->autoSaw->gameObject()->ActiveSelf());
    EXPECT_EQ(tubes->pins.size(), data.lines[0].tubes.pins.size());
    EXPECT_NE(tubes->RandomPiecePrefab(), nullptr);
    const ProgressBar* fillBar = tubes->gameObject()->GetComponentInChildren<ProgressBar>(true);
    ASSERT_NE(fillBar, nullptr); // its caption shows exactly while the bar counts as full
    // The two values enclose the point where the bar counts as full: 0.995 shows the caption and
    // 0.99 does not. Going down afterwards also proves that the caption is hidden again.
    tubes->SetFill(0.995f);
    EXPECT_TRUE(fillBar->text->gameObject()->ActiveSelf());
    tubes->SetFill(0.99f);
    EXPECT_FALSE(fillBar->text->gameObject()->ActiveSelf());
    EXPECT_EQ(RopeWorld::For(*scene).Settings().substeps, data.ropes.substeps);
    const int piece = Layers::NameToLayer(data.ropes.pieceLayer);
    // The stations sit on the "Selectable" layer, so ignoring it keeps pieces from colliding with
    // the stations' own colliders. Layer 0 must stay solid for them.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(piece, Layers::NameToLayer("Selectable")));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(piece, 0));
    ASSERT_NE(ColorsController::Instance, nullptr);
    EXPECT_EQ(ColorsController::Instance->themes.size(), data.colorThemes.size());
    EXPECT_NE(ColorsController::Instance->CurrentTheme(), nullptr);
}

// The later lines' props are real objects of the running scene: once their line is bought they move,
// spin and turn, and the finish rope counts the "Money" box its mover carries through its trigger.
TEST_F(SceneBuildTest, LaterLinesPropsActOnceTheirLineIsBought) {
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(DefaultLevel, data, error)) << error;
    EXPECT_TRUE(data.lines[0].props.Empty()) << "the first line stays plain for the tutorial";
    BuildGameScene(*scene, data);
    Level* level = scene->FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    Frames(1);
    level->Load();
    // Has to run before the purchases: the same search is expected to find movers once the lines
    // are bought.
    EXPECT_TRUE(scene->FindObjectsOfType<Mover>().empty()) << "nothing acts on an unbought line";
    // Enough for all lines together, so that no purchase in the loop fails for lack of gold.
    CurrencyController::Instance->Gold.Amount = 100'000'000;
    for (ProductionLine* line : level->ProductionLines)
        ASSERT_TRUE(line->TryToBuy());

    const auto statics = scene->FindObjectsOfType<StaticSaw>();
    const auto moving = scene->FindObjectsOfType<MoveableSaw>();
    const auto movers = scene->FindObjectsOfType<Mover>();
    const auto platforms = scene->FindObjectsOfType<MovingPlatform>();
    const auto turning = scene->FindObjectsOfType<RotatingPlatform>();
    const auto finishes = scene->FindObjectsOfType<FinishRope>();
    // Expectations in a loop report each kind of prop that is absent, not just the first.
    for (size_t count :
         {statics.size(), moving.size(), movers.size(), platforms.size(), turning.size(), finishes.size()})
        EXPECT_GT(count, 0u);
    // The code below takes element 0 of these lists, so the test ends here if one was empty or
    // anything earlier failed.
    if (::testing::Test::HasFailure()) return;
    const glm::vec3 moverAt = movers[0]->target->Position(), sawAt = moving[0]->pivot->Position();
    const glm::vec3 platformAt = platforms[0]->target->Position();
    // Positions are taken before this frame and angles after it, so the positions get 181 frames
    // to change and the angles 180.
    Frames(1);
    const glm::vec3 spinAt = statics[0]->pivot->LocalEulerAngles();
    const glm::vec3 turnAt = turning[0]->transform().LocalEulerAngles();
    Frames(180); // three seconds
    // Measures the distance between two moments, not the path travelled. A prop that happened to
    // be back at its start would fail, so the speeds and path lengths in the level data matter
    // here. The same holds for the angles below.
    EXPECT_GT(glm::distance(movers[0]->target->Position(), moverAt), 0.05f);
    EXPECT_GT(glm::distance(moving[0]->pivot->Position(), sawAt), 0.05f);
    EXPECT_GT(glm::distance(platforms[0]->target->Position(), platformAt), 0.05f);
    EXPECT_NE(statics[0]->pivot->LocalEulerAngles(), spinAt);
    EXPECT_NE(turning[0]->transform().LocalEulerAngles(), turnAt);
    EXPECT_EQ(moving[0]->pivot->gameObject()->Tag(), "Saw");
    for (const FinishRope* f : finishes) {
        EXPECT_GT(f->currentCount, 0) << "the mover's box passed through the trigger";
        EXPECT_FALSE(f->isTorn);
        ASSERT_NE(f->text, nullptr);
        // The caption is the count, a slash and the maximum, so 2 of 10 reads "2/10". It has to
        // follow the count while the rope is still whole.
        EXPECT_EQ(f->text->text, std::to_string(f->currentCount) + "/" + std::to_string(f->maxCount));
    }
}

} // namespace
