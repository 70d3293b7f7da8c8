/*
 * Keeps one table of layer names indexed by layer number and translates between names, numbers and
 * bit masks. Lookups scan the table, so the lowest number wins when two layers share a name.
 */
#include "platform/core/Layers.h"

#include <array>

namespace {
std::array<std::string, Layers::Count> MakeDefaults() {
    std::array<std::string, Layers::Count> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
// The table is built on first use, so it is ready even when called during static initialization.
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = MakeDefaults();
    return names;
}
} // namespace

namespace Layers {

void Define(int layer, std::string name) {
    if (layer >= 0 && layer < Count) Names()[layer] = std::move(name);
}
int NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match slot 3 of
    // the defaults.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (Names()[i] == name) return i;
    return -1;
}
const std::string& LayerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < Count ? Names()[layer] : empty;
}
// An unknown name becomes -1, for which MaskOf gives 0. With the default names, {"Default", "UI"}
// gives 1 | 32 = 33.
uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names)
        m |= MaskOf(NameToLayer(n));
    return m;
}
void ResetToDefaults() {
    Names() = MakeDefaults();
}

} // namespace Layers
