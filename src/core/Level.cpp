/*
 * Turns a list of bought line Ids into the state of the lines and back. Load closes and shows
 * every line, then replays the saved Ids; BuyLine extends the list during play; Save writes the
 * list and the lines on it. An Id doubles as an index into ProductionLines, so it goes straight to
 * GetProductionLine.
 */
#include "core/Level.h"

#include "core/ProductionLine.h"
#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"
#include "station/ProductionSegment.h"

#include <algorithm>

ProductionLine* Level::GetProductionLine(int index) const {
    if (index < 0 || index >= static_cast<int>(ProductionLines.size())) return nullptr;
    return ProductionLines[static_cast<size_t>(index)];
}

std::optional<int> Level::GetProductionLineIndex(const ProductionLine* line) const {
    for (size_t i = 0; i < ProductionLines.size(); ++i)
        if (ProductionLines[i] == line) return static_cast<int>(i);
    return std::nullopt;
}

bool Level::IsProductionLineBought(const ProductionLine* line) const {
    return line && std::find(boughtProductionLines.begin(), boughtProductionLines.end(), line->Id()) !=
                       boughtProductionLines.end();
}

void Level::BuyLine(ProductionLine* line) {
    if (!line || IsProductionLineBought(line)) return;
    boughtProductionLines.push_back(line->Id());
    if (ProductionLine* next = GetProductionLine(line->Id() + 1)) next->Show();
}

void Level::Load() {
    // Every line is present and navigable, unbought.
    for (ProductionLine* line : ProductionLines) {
        if (!line) continue;
        line->Close();
        line->Show();
    }

    // Ids that name no line, or repeat, are dropped so the list keeps its invariant; one warning counts
    // them, however long a broken list is.
    const std::vector<int32_t> saved = SaveStore::Load(SaveKey(), std::vector<int32_t>{});
    boughtProductionLines.clear();
    size_t unknown = 0, repeated = 0;
    for (int32_t entry : saved) {
        ProductionLine* line = GetProductionLine(entry);
        if (!line) {
            ++unknown;
            continue;
        }
        if (std::find(boughtProductionLines.begin(), boughtProductionLines.end(), entry) !=
            boughtProductionLines.end()) {
            ++repeated;
            continue;
        }
        boughtProductionLines.push_back(entry);
        line->Show();
        line->Open();
        // Set directly rather than through TryToBuy, so restoring a line charges no gold and
        // raises no purchase event.
        line->IsBought = true;
        line->Load();
        line->Activate();
    }
    if (unknown + repeated > 0)
        Log::Warning(SaveKey(), ": ignoring ", unknown + repeated, " of ", saved.size(), " saved lines (",
                     unknown, " naming no line, ", repeated, " repeated)");
}

void Level::Save() {
    // Groups the list and the lines' own values into one commit, so the two cannot be stored out
    // of step.
    SaveStore::Batch batch;
    SaveStore::Save(SaveKey(), boughtProductionLines);
    for (int32_t entry : boughtProductionLines)
        if (ProductionLine* line = GetProductionLine(entry)) line->Save();
}

std::vector<std::string> Level::SaveKeys() const {
    std::vector<std::string> keys{SaveKey()};
    for (const ProductionLine* line : ProductionLines)
        if (line)
            for (const ProductionSegment* station : line->Stations())
                if (station) station->AddSaveKeys(keys);
    return keys;
}

bool Level::IsComplete() const {
    // all_of is true for an empty range, so without this check a level with no lines would count
    // as complete.
    if (ProductionLines.empty()) return false;
    return std::all_of(ProductionLines.begin(), ProductionLines.end(), [](const ProductionLine* line) {
        return line && line->IsBought && line->IsFullyUpgraded();
    });
}
