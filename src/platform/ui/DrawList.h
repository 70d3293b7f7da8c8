// UiDrawList: everything the renderer draws for the UI, as flat commands in draw order.
//
//   UiDrawList list;                       // keep one; Build* clear it and keep its buffers
//   BuildCanvasDrawList(list);             // every enabled canvas, back to front, screen space
//   for (const UiDrawCommand& c : list.commands) Draw(c, list.glyphs);
//   BuildWorldDrawList(list);              // graphics outside any canvas (texts over the scene)
//
// CONTENTS
//   Order       draw the commands in order (hierarchy order: parents first, siblings by index; canvases
//               by sortingOrder), alpha blending SRC_ALPHA / ONE_MINUS_SRC_ALPHA, no depth test
//               (world list: depth test on, no depth write, both faces).
//   Space       corners are screen pixels with the origin at the bottom left (GL window coordinates)
//               and z = 0 in the canvas list; world positions in the world list.
//   Colour      straight (not premultiplied) RGBA; alpha already includes every canvas group above.
//               Commands that would be fully transparent are left out (stencil commands never).
//   Quad        corners[0..3] = bottom-left, top-left, top-right, bottom-right of the quad.
//               uvMin/uvMax: where the quad lies inside the graphic's full shape, 0..1 from the shape's
//               bottom-left (uvMin at corners[0], uvMax at corners[2]). A horizontal or vertical fill is
//               already cut into the quad and its uv range; everything else covers 0..1.
//               localSize: the full shape's size in the graphic's own units (canvas units), so a
//               shader finds its position in the shape as p = uv * localSize.
//   Sprite      None: flat colour. RoundedRect: SDF rounded box of localSize with cornerRadius (local
//               units, clamp to half the short side). Circle: ellipse filling the shape. Custom:
//               texture named SpriteNames::Name(spriteId), uv 0..1 bottom-left origin (flip rows if the
//               texture is stored top-down).
//   Sliced      Custom sprites with imageType Sliced: border (left, bottom, right, top) is in local
//               units at the sprite's native size spriteSize; map p to the texture per axis:
//               u = p < bl ? p / native : p > size - br ? 1 - (size - p) / native
//                   : lerp(bl / native, 1 - br / native, (p - bl) / (size - bl - br)).
//               RoundedRect and Circle keep their radius at any size, Simple or Sliced alike.
//   Filled      imageType Filled with a radial fillMethod: discard fragments outside the filled angle:
//               fillAmount 0..1 of the sweep, fillOrigin per Image.h, fillClockwise.
//   Stencil     every command: glStencilFunc(stencilComp, stencilRef, 0xff). Outside masks the
//               comparison is Always (the stencil test may stay off); content of a mask at depth d tests
//               Equal d; an inverted-mask graphic tests NotEqual d.
//               StencilPush: draw the command's shape (as an Image command) with comparison Equal and
//               ref d - 1, stencil op INCR on pass, colour writes only if colorWrite.
//               StencilPop: the same shape, comparison Equal, ref d, op DECR, no colour writes.
//   Text        kind Text: glyphs[glyphBegin, glyphBegin + glyphCount) in `glyphs`, each a quad
//               (corners as above) sampling the text engine's atlas page `page`, atlas uvMin at
//               corners[1] (top-left) and uvMax at corners[3] (bottom-right); signed-distance glyphs,
//               see platform/text/TextEngine.h for the shader. Colour from the command. A text with
//               a shadow colour comes as two commands: its shadow (shadow = true, offset glyphs), then
//               itself.
// Cost: one visit per element of each canvas; glyph quads are copied from each text's cached layout.
// Buffers are reused; no allocation once they have grown.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

enum class UiDrawKind : uint8_t { Image, Text, StencilPush, StencilPop };

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Image;
    glm::vec3 corners[4]{};
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};
    glm::vec2 localSize{0, 0};
    glm::vec4 color{1, 1, 1, 1};

    SpriteKind sprite = SpriteKind::None;
    uint32_t spriteId = 0;
    glm::vec2 spriteSize{0, 0}; // native size (Sliced)
    glm::vec4 border{0};        // left, bottom, right, top (Sliced)
    float cornerRadius = 0;     // RoundedRect
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    CompareFunction stencilComp = CompareFunction::Always;
    uint8_t stencilRef = 0;
    bool colorWrite = true;

    uint32_t glyphBegin = 0, glyphCount = 0; // Text
    bool shadow = false;                     // Text: the drop shadow drawn just before the text
    const Graphic* source = nullptr;         // the graphic this came from (debugging, picking)
};

struct UiGlyphQuad {
    glm::vec3 corners[4];   // bottom-left, top-left, top-right, bottom-right
    glm::vec2 uvMin, uvMax; // atlas; uvMin at the top-left corner, uvMax at the bottom-right
    int page = 0;
};

struct UiDrawList {
    std::vector<UiDrawCommand> commands;
    std::vector<UiGlyphQuad> glyphs;
    glm::vec2 screenSize{0, 0}; // pixels (canvas list)
    void Clear() {
        commands.clear();
        glyphs.clear();
    }
};

// Lays out the canvases if needed, then fills `out` with every enabled canvas's commands.
void BuildCanvasDrawList(UiDrawList& out);
// Asked of each enabled world graphic before its layout, text or alpha: true passes it over.
class WorldGraphicFilter {
public:
    virtual bool Skip(const Graphic& graphic) const = 0;

protected:
    ~WorldGraphicFilter() = default;
};
// Fills `out` with every enabled graphic that is not under a canvas, in world space. (A graphic that
// was enabled on a canvas and re-parented off it counts as a world graphic once it is enabled again.)
void BuildWorldDrawList(UiDrawList& out, const WorldGraphicFilter* filter = nullptr);
