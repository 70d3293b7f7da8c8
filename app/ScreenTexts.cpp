/*
 * Lists the texts drawn on the screen as JSON, each with its rectangle, colours, size and whether
 * it sits on a button. DrawnTexts builds the world and canvas draw lists and passes each to
 * AddList with the function that maps its points to screen pixels; the debug GUI's texts follow
 * from their own source. Rectangles start at the lower left corner and y grows upwards, so the
 * debug GUI's are flipped to match.
 */
#include "app/ScreenTexts.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/debug/DebugGui.h"
#include "platform/input/Input.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Text.h"
#include "scene/LevelVisuals.h"
#include "ui/widgets/BaseButton.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Starts inside out, so the first point added sets all four sides, and Empty holds until then.
struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(glm::vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool Empty() const { return x1 < x0; }
    bool Contains(glm::vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    glm::vec2 Center() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

// A text wholly outside the screen is not seen (the GPU clips it): it is left out.
bool OnScreen(const Box& b, glm::vec2 screen) {
    return b.x1 > 0 && b.y1 > 0 && b.x0 < screen.x && b.y0 < screen.y;
}

double Round1(float v) {
    return std::round(static_cast<double>(v) * 10) / 10;
}
nlohmann::json Colour(glm::vec4 c) {
    const auto r = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
    return {r(c.r), r(c.g), r(c.b), r(c.a)};
}

// Looks from the graphic itself up to the root, so a label nested deep in a button counts. A
// disabled button is passed over and the search goes on above it.
bool OnButton(const Graphic* g) {
    for (const Transform* t = &g->transform(); t; t = t->Parent())
        if (const BaseButton* b = t->gameObject()->GetComponent<BaseButton>(); b && b->Enabled()) return true;
    return false;
}

// Screen position of a draw-list point: canvas lists are screen pixels already.
using ToScreen = std::optional<glm::vec2> (*)(const glm::vec3&);
std::optional<glm::vec2> CanvasPoint(const glm::vec3& p) {
    return glm::vec2(p);
}
// Gives nothing without a main camera, and the texts of the world list are then left out.
std::optional<glm::vec2> WorldPoint(const glm::vec3& p) {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    const glm::vec3 s = camera->WorldToScreenPoint(p);
    if (s.z <= 0) return std::nullopt; // behind the camera
    return glm::vec2(s);
}

// The upright box around the four corners, larger than the quad itself when that is rotated. One
// corner that cannot be placed voids the whole box.
std::optional<Box> Project(const glm::vec3 (&corners)[4], ToScreen toScreen) {
    Box box;
    for (const glm::vec3& c : corners) {
        const std::optional<glm::vec2> p = toScreen(c);
        if (!p) return std::nullopt;
        box.Add(*p);
    }
    return box;
}

// Walks the commands in draw order, collecting images as it goes. A text is therefore compared
// only with images drawn before it, the ones that can lie beneath it.
void AddList(const UiDrawList& list, ToScreen toScreen, nlohmann::json& out) {
    struct Backdrop {
        Box box;
        glm::vec4 color;
    };
    std::vector<Backdrop> backdrops;
    for (const UiDrawCommand& c : list.commands) {
        if (c.kind == UiDrawKind::Image) {
            // An image less than half opaque, or one that writes no colour, does not count as a
            // background.
            if (c.color.a < 0.5f || !c.colorWrite) continue;
            if (std::optional<Box> b = Project(c.corners, toScreen)) backdrops.push_back({*b, c.color});
            continue;
        }
        // Shadow commands are skipped so that a text is listed once; its shadow colour goes into
        // its own entry further down.
        if (c.kind != UiDrawKind::Text || !c.source || c.glyphCount == 0 || c.shadow) continue;
        const auto* text = static_cast<const Text*>(c.source);
        Box box;
        float em = 0;
        bool visible = true;
        // A single glyph that cannot be placed ends the loop and drops the whole text.
        for (uint32_t i = c.glyphBegin; i < c.glyphBegin + c.glyphCount && visible; ++i) {
            const std::optional<Box> g = Project(list.glyphs[i].corners, toScreen);
            if (!g)
                visible = false;
            else
                box.Add({g->x0, g->y0}), box.Add({g->x1, g->y1});
        }
        if (!visible || box.Empty() || !OnScreen(box, glm::vec2(Input::ScreenWidth(), Input::ScreenHeight())))
            continue;
        // The em on screen: the first glyph's height there over its height in the text's own units.
        const UiGlyphQuad& first = list.glyphs[c.glyphBegin];
        const std::optional<glm::vec2> bottom = toScreen(first.corners[0]), top = toScreen(first.corners[1]);
        const std::vector<TextGlyph>& local = const_cast<Text*>(text)->Glyphs();
        // With a font size of 40, a glyph 30 units high that covers 15 pixels gives 40 * 15 / 30 =
        // 20. Taking the length between the corners keeps this right for rotated text. The size
        // stays 0 when there is no glyph height to divide by.
        if (bottom && top && !local.empty() && local.front().max.y > local.front().min.y)
            em = text->fontSize * glm::length(*top - *bottom) / (local.front().max.y - local.front().min.y);
        glm::vec4 background = FloorColor;
        // Searched from the last drawn, so the topmost image under the text's centre wins; with
        // none there, the floor's colour stands.
        for (auto it = backdrops.rbegin(); it != backdrops.rend(); ++it)
            if (it->box.Contains(box.Center())) {
                background = it->color;
                break;
            }
        out.push_back(
            {{"text", text->text},
             {"rect", {Round1(box.x0), Round1(box.y0), Round1(box.x1 - box.x0), Round1(box.y1 - box.y0)}},
             {"colour", Colour(c.color)},
             {"background", Colour(background)},
             {"interactive", OnButton(text)},
             {"size", Round1(em)}});
        if (text->shadowColor.a > 0) out.back()["shadow"] = Colour(text->shadowColor);
    }
}

// The debug GUI's widgets, white, on its button colour or over the scene; GUI units from the top left.
void AddDebugGui(nlohmann::json& out) {
    const glm::vec2 gui = DebugGui::ScreenSize();
    // Pixels per GUI unit, or 1 while the GUI reports no size, which avoids dividing by zero.
    const float sx = gui.x > 0 ? static_cast<float>(Input::ScreenWidth()) / gui.x : 1;
    const float sy = gui.y > 0 ? static_cast<float>(Input::ScreenHeight()) / gui.y : 1;
    for (const DebugGui::DrawnText& d : DebugGui::Drawn()) {
        const DebugGui::Rect& r = d.rect;
        const float h = static_cast<float>(Input::ScreenHeight());
        // The rectangle's lower edge is flipped: on a screen 1920 high with sy 2, y 100 and height
        // 20 give 1920 - 120 * 2 = 1680.
        out.push_back(
            {{"text", d.text},
             {"rect",
              {Round1(r.x * sx), Round1(h - (r.y + r.height) * sy), Round1(r.width * sx),
               Round1(r.height * sy)}},
             {"colour", Colour({1, 1, 1, 1})},
             {"background", Colour(d.interactive ? glm::vec4{0.26f, 0.59f, 0.98f, 0.4f} : FloorColor)},
             {"interactive", d.interactive},
             {"size", Round1(13 * sy)}});
    }
}

} // namespace

nlohmann::json DrawnTexts() {
    nlohmann::json texts = nlohmann::json::array();
    UiDrawList list;
    BuildWorldDrawList(list);
    AddList(list, WorldPoint, texts);
    BuildCanvasDrawList(list);
    AddList(list, CanvasPoint, texts);
    AddDebugGui(texts);
    return texts;
}
