// Builds a line's conveyor (belt, rails, wind zone) and its container's parts (bin, intake trigger,
// backpack, sellable templates, counters, auto baker) from ContainerData, and the money vault with
// its HUD gauge and the income counter.
#pragma once

struct LineData;
struct SceneData;
class HUD;
class ProductionLine;
class Scene;

void BuildConveyorAndContainer(Scene& scene, ProductionLine& line, const LineData& data);
void BuildMoneyVault(Scene& scene, const SceneData& data, HUD& hud);
