#include "scene/Presets.h"

#include "container/Container.h"
#include "core/Level.h"
#include "platform/save/SaveStore.h"
#include "scene/SceneData.h"
#include "sell/SellArea.h"
#include "station/Backpack.h"
#include "station/ProductionSegment.h"
#include "tube/TubesMachine.h"

#include <cstdint>

namespace {

template <class Station> int32_t LastIndex(const Station& s) {
    return s.upgrades.empty() ? 0 : static_cast<int32_t>(s.upgrades.size()) - 1;
}

void WriteMaxed(const SceneData& data) {
    SaveStore::Batch batch;
    std::vector<int32_t> bought;
    for (const LineData& line : data.lines) {
        bought.push_back(line.id);
        SaveStore::Save(
            ProductionSegment::SaveKeyFor(TubesMachine::SavePrefix, line.id, line.tubesMachine.id),
            LastIndex(line.tubesMachine));
        SaveStore::Save(ProductionSegment::SaveKeyFor(SellArea::SavePrefix, line.id, line.sellArea.id),
                        LastIndex(line.sellArea));

        const ContainerStationData& c = line.container;
        const auto key = [&](std::string_view suffix) {
            return ProductionSegment::SaveKeyFor(Container::SavePrefix, line.id, c.id, suffix);
        };
        SaveStore::Save(key({}), LastIndex(c));
        // The limits the last upgrade sets when it is applied on load.
        int32_t pieces = c.maxPiecesCount, sellables = 0;
        if (!c.upgrades.empty()) pieces = c.upgrades.back().MaxPiecesCount;
        if (line.containerParts && !c.upgrades.empty())
            sellables = Backpack::Capacity(line.containerParts->backpack.widthCount,
                                           c.upgrades.back().BackpackRowsCount,
                                           line.containerParts->backpack.depthCount);
        SaveStore::Save(key("_PiecesCount"), pieces);
        SaveStore::Save(key("_SellablesCount"), sellables);
    }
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
