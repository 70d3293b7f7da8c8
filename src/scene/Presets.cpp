/*
 * Walks the level data and writes save entries as if the lines had been played to the end; no
 * scene object is touched. A name is matched first, so an unknown one returns before the store is
 * reached.
 */
#include "scene/Presets.h"

#include "container/Container.h"
#include "core/Level.h"
#include "platform/save/SaveStore.h"
#include "scene/SceneData.h"
#include "sell/SellArea.h"
#include "station/ProductionSegment.h"
#include "tube/TubesMachine.h"

#include <cstdint>
#include <optional>

namespace {

void WriteMaxed(const SceneData& data) {
    // Lives until the function returns, so the saves below all fall within its scope.
    SaveStore::Batch batch;
    std::vector<int32_t> bought;
    for (const LineData& line : data.lines) {
        bought.push_back(line.id);
        // Passes the number of upgrade records, not the last index: 5 records give 5.
        ProductionSegment::SaveLastUpgrade(TubesMachine::SavePrefix, line.id, line.tubesMachine.id,
                                           line.tubesMachine.upgrades.size());
        ProductionSegment::SaveLastUpgrade(SellArea::SavePrefix, line.id, line.sellArea.id,
                                           line.sellArea.upgrades.size());
        // Stays empty for a line without container parts, which has no backpack grid to describe.
        std::optional<Container::BackpackShape> backpack;
        if (line.containerParts)
            backpack = Container::BackpackShape{line.containerParts->backpack.widthCount,
                                                line.containerParts->backpack.depthCount};
        Container::SaveFinished(line.id, line.container.id, line.container.upgrades,
                                line.container.maxPiecesCount, backpack);
    }
    // Covers this file's own level only; the templates' lines are not written.
    SaveStore::Save(Level::SaveKeyFor(data.id), bought);
    SaveStore::Save("IsTutorialFinished", true);
}

} // namespace

bool WritePreset(std::string_view name, const SceneData& data, std::string& error) {
    if (name == "maxed") {
        WriteMaxed(data);
        return true;
    }
    error = "no preset named '" + std::string(name) + "'";
    return false;
}
