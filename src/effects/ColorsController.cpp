/*
 * Selects a colour theme by index and writes its fog colour into the scene's render settings; a
 * colour darkener and a random material picker sit beside it. Loading and the index-changing
 * methods settle currentThemeIndex first, then apply the theme CurrentTheme finds there. Applying
 * does not store the index: that takes a call to SaveColorIndex.
 */
#include "effects/ColorsController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include "platform/save/SaveStore.h"
#include "util/ColorMath.h"
#include <algorithm>

void ColorsController::OnCreate() {
    Instance = this;
    OnLoad();
}

void ColorsController::OnDestroy() {
    // A later controller may have taken over Instance, and destroying this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

const ColorTheme* ColorsController::CurrentTheme() const {
    if (themes.empty()) return nullptr;
    // Clamped here too, since the index and the list are public and can change separately.
    return &themes[size_t(std::clamp(currentThemeIndex, 0, int(themes.size()) - 1))];
}

void ColorsController::OnLoad() {
    currentThemeIndex = SaveStore::Load("currentThemeIndex", int32_t{0});
    // Without themes this gives -1, which the next line lifts to 0, so the order matters.
    if (currentThemeIndex > int(themes.size()) - 1) currentThemeIndex = int(themes.size()) - 1;
    if (currentThemeIndex < 0) currentThemeIndex = 0; // a broken save or no themes
    if (const ColorTheme* t = CurrentTheme()) ApplyTheme(*t);
}

// The fog and the sky's horizon take the theme's fog colour; the floors take ground1 and ground2 when
// the level is built.
void ColorsController::ApplyTheme(const ColorTheme& theme) {
    RenderSettings& settings = RenderSettings::Of(scene());
    settings.fogColor = theme.fogColor;
    settings.skyHorizon = theme.fogColor;
}

void ColorsController::ApplyThemeAt(int index) {
    if (themes.empty()) return;
    currentThemeIndex = std::clamp(index, 0, int(themes.size()) - 1);
    ApplyTheme(*CurrentTheme());
}

void ColorsController::ApplyNextTheme() {
    if (themes.empty()) return;
    // Wraps after the last: with three themes, index 2 becomes 3 % 3 = 0.
    currentThemeIndex = (currentThemeIndex + 1) % int(themes.size());
    ApplyTheme(*CurrentTheme());
}

void ColorsController::ApplyRandomTheme() {
    if (const ColorTheme* t = CurrentTheme()) ApplyTheme(*t);
}

void ColorsController::SaveColorIndex() const {
    SaveStore::Save("currentThemeIndex", int32_t{currentThemeIndex});
}

glm::vec4 ColorsController::MakeLowerVue(glm::vec4 color, float vueMultiplier) {
    glm::vec3 hsv = ColorMath::RgbToHsv(glm::vec3(color));
    hsv.z *= vueMultiplier;
    return glm::vec4(ColorMath::HsvToRgb(hsv), 1.f);
}

void ColorRandomizer::SetColor() {
    if (colors.empty()) return;
    if (auto* r = gameObject()->GetComponent<MeshRenderer>())
        r->SetSharedMaterial(colors[size_t(Random::Range(0, int(colors.size())))]);
}
