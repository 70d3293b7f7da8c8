// Level: the production lines of one level in their fixed order, and which of them the player has
// bought (saved under "PL_{id}"). A line's Id equals its position.
//
//   level->Load();                               // placeholders everywhere, then the bought lines
//   ProductionLine* next = level->GetProductionLine(i + 1);   // none past the ends
//
// Cost: lookups are linear in the number of lines (a handful).
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ProductionLine;

class Level : public Component {
public:
    int id = 0;                                   // part of the save key (scene data)
    int colorTheme = 0;                           // its entry in ColorsController's themes (scene data)
    std::vector<ProductionLine*> ProductionLines; // fixed order; the line at i has Id i (scene data)
    std::vector<int32_t> boughtProductionLines;   // Ids in buying order, no duplicates

    ProductionLine* GetProductionLine(int index) const;                          // none outside 0..count-1
    std::optional<int> GetProductionLineIndex(const ProductionLine* line) const; // by identity
    bool IsProductionLineBought(const ProductionLine* line) const;

    // Called by a line when it is bought: records it once and shows the line after it.
    void BuyLine(ProductionLine* line);
    void Load();
    void Save();

    // Every key the level and its lines' stations may have written (whether they did or not): what a
    // switch to the next level removes, since station keys carry no level.
    std::vector<std::string> SaveKeys() const;
    // True once every line is bought and fully upgraded (never for a level without lines).
    bool IsComplete() const;

    std::string SaveKey() const { return SaveKeyFor(id); }
    static std::string SaveKeyFor(int levelId) { return "PL_" + std::to_string(levelId); }
};
