// UiKit: the builders' shorthand for UI elements — rects, rounded panels, captions and big rounded
// buttons in the game's look (pastel colours, dark text). Every call adds one object under `parent`.
//
//   RectTransform* bar = UiKit::Rect(scene, parent, "Top", {0.5f, 1}, {0.5f, 1}, {0, -50}, {380, 130});
//   Image* card = UiKit::Panel(scene, parent, "Card", ...);
//   HyperCasualButton* b = UiKit::Button(scene, parent, "Back", "Back", UiKit::Blue, ...);
//
// Positions and sizes are canvas units (world units for world-space labels). Cost: set-up only.
#pragma once

#include "platform/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

class GameObject;
class HyperCasualButton;
class Image;
class RectTransform;
class Scene;
class Transform;

namespace UiKit {

inline constexpr glm::vec4 Ink{0.24f, 0.2f, 0.32f, 1};    // text on light cards
inline constexpr glm::vec4 Muted{0.5f, 0.47f, 0.58f, 1};  // secondary text
inline constexpr glm::vec4 Card{1, 1, 1, 0.96f};          // panel background
inline constexpr glm::vec4 Track{0.89f, 0.87f, 0.93f, 1}; // empty bar and slot
inline constexpr glm::vec4 Green{0.36f, 0.8f, 0.47f, 1};  // buy / upgrade
inline constexpr glm::vec4 Blue{0.42f, 0.62f, 0.96f, 1};  // navigation
inline constexpr glm::vec4 Gold{1, 0.78f, 0.24f, 1};      // coins
inline constexpr glm::vec4 Pink{1, 0.55f, 0.7f, 1};       // gift
inline constexpr glm::vec4 Alert{0.96f, 0.3f, 0.32f, 1};  // badges
inline constexpr glm::vec4 White{1, 1, 1, 1};
inline constexpr glm::vec4 Shadow{0.24f, 0.12f, 0.04f, 0.9f}; // under light texts over the scene

// An element with its anchors collapsed to `anchor`, pivoted at `pivot`.
RectTransform* Rect(Scene& scene, Transform* parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// An element stretched over its parent with insets.
RectTransform* Stretch(Scene& scene, Transform* parent, const std::string& name, glm::vec2 insetMin = {0, 0},
                       glm::vec2 insetMax = {0, 0});
// A rounded rectangle (radius in the element's units) or, with radius < 0, a circle.
Image* Shape(Scene& scene, Transform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
             glm::vec2 position, glm::vec2 size, glm::vec4 color, float radius);
// A caption filling `rt`'s object. Not a touch target.
Text* Caption(RectTransform* rt, const std::string& text, float fontSize, glm::vec4 color,
              TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
// A caption on a fresh child stretched over `parent`.
Text* Caption(Scene& scene, Transform* parent, const std::string& name, const std::string& text,
              float fontSize, glm::vec4 color, TextAnchor alignment = TextAnchor::MiddleCenter,
              bool bold = false);

// A big rounded button: the image is its touch target and tinted with its white caption; it
// squashes as a whole (baseRect is its own rect).
HyperCasualButton* Button(Scene& scene, Transform* parent, const std::string& name, const std::string& label,
                          glm::vec4 color, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                          glm::vec2 size, float fontSize);
// Keeps `text` in the current language: a key of the string table (util/Texts.h), or with `isData` the
// scene data's English. Gives `text`.
Text* Localize(Text* text, const std::string& key, bool isData = false);
// A button whose label is the table's `key`.
HyperCasualButton* TextButton(Scene& scene, Transform* parent, const std::string& name,
                              const std::string& key, glm::vec4 color, glm::vec2 anchor, glm::vec2 pivot,
                              glm::vec2 position, glm::vec2 size, float fontSize);

// A red dot at the button's top-right corner, hidden; set as its indicator.
RectTransform* Badge(Scene& scene, HyperCasualButton& button, float diameter);

} // namespace UiKit
