// Layers: 32 named layers with bit masks; the physics maps them to collision groups.
//
//   Layers::Define(8, "Selectable");
//   uint32_t mask = Layers::GetMask({"Selectable", "Default"});
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Layers {

inline constexpr int Count = 32;
inline constexpr uint32_t Everything = 0xffffffffu;

void Define(int layer, std::string name);  // "Default" is 0; the scene data names the rest
int NameToLayer(std::string_view name);    // -1 when no layer has that name
const std::string& LayerToName(int layer); // "" for an unnamed layer
uint32_t GetMask(std::initializer_list<std::string_view> names); // unknown names add nothing
inline uint32_t MaskOf(int layer) {
    return layer >= 0 && layer < Count ? 1u << layer : 0u;
}
void ResetToDefaults();

} // namespace Layers
