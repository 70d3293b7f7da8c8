// ColorsController: the scene's colour themes and the saved index of the current one
// ("currentThemeIndex"), and MakeLowerVue, which darkens a colour by scaling its value. Applying a
// theme colours the fog and the sky's horizon; each level names its theme (ApplyThemeAt). Colors: the fixed
// palette. ColorRandomizer: gives its object a random material from a list before the first frame.
//
//   glm::vec4 glow = ColorsController::MakeLowerVue(color, 0.8f);
#pragma once

#include "platform/core/Component.h"

#include <array>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

class Material;

struct ColorTheme {
    glm::vec4 ground1{1.f}, ground2{1.f}, fogColor{1.f};
};

class ColorsController : public Component {
public:
    static inline ColorsController* Instance = nullptr;

    std::vector<ColorTheme> themes;           // scene data
    std::shared_ptr<Material> skyBoxMaterial; // not used
    int currentThemeIndex = 0;

    const ColorTheme* CurrentTheme() const; // null without themes
    void OnLoad();
    void ApplyTheme(const ColorTheme& theme);
    void ApplyThemeAt(int index); // clamped to the themes there are
    void ApplyNextTheme();
    void ApplyRandomTheme();
    void SaveColorIndex() const;
    // The colour with its HSV value times vueMultiplier (not clamped to 1), alpha 1.
    static glm::vec4 MakeLowerVue(glm::vec4 color, float vueMultiplier);

    void OnCreate() override;
    void OnDestroy() override;
};

namespace Colors {
constexpr glm::vec4 Rgb(int r, int g, int b) {
    return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, 1.f};
}
inline constexpr glm::vec4 bg = Rgb(46, 24, 67), darkBlue = Rgb(13, 37, 60), darkCyan = Rgb(0, 48, 50),
                           darkPink = Rgb(60, 0, 67), darkSand = Rgb(51, 34, 37),
                           darkOrange = Rgb(100, 57, 46), darkDark = Rgb(22, 0, 36),
                           darkDarker = Rgb(11, 0, 18), darkVilet = Rgb(66, 20, 100),
                           darkIndigo = Rgb(25, 13, 60), darkRedLight = Rgb(100, 45, 45),
                           darkRedPink = Rgb(100, 26, 43), blue = Rgb(33, 150, 243),
                           indigo = Rgb(85, 43, 200), cyan = Rgb(12, 255, 225), pink = Rgb(255, 33, 124),
                           sand = Rgb(254, 214, 131), orange = Rgb(255, 147, 118), violet = Rgb(169, 97, 224),
                           violetSaturated = Rgb(135, 43, 200), redLight = Rgb(255, 118, 118),
                           redPink = Rgb(235, 60, 100);
inline constexpr std::array<glm::vec4, 10> palette{blue,   indigo,          cyan,     pink,   sand, orange,
                                                   violet, violetSaturated, redLight, redPink};
} // namespace Colors

class ColorRandomizer : public Component {
public:
    std::vector<std::shared_ptr<Material>> colors; // scene data

    void SetColor();
    void OnStart() override { SetColor(); }
};
