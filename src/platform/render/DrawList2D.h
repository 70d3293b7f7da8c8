// DrawList2D: screen-space triangles over the scene — the UI canvas (filled from the UI's draw list
// by sources/UiSource.cpp) and anything else drawn in pixels: images (simple, sliced, filled), glyph
// quads, stencil masks (and inverted masks), group alpha. The renderer draws it last.
//
//   DrawList2D& ui = frame.ui;
//   ui.AddImage({.rect = {40, 1700, 400, 160}, .sprite = GeneratedSprites::Get("RoundedRect"),
//                .color = gold, .type = ImageDrawType::Sliced});
//   ui.BeginMask(/*showMaskGraphic=*/true);  ui.AddImage(maskShape);
//   ui.BeginMaskContent();                   ... children, clipped to the mask ...
//   ui.EndMask();
//   ui.PushAlpha(0.5f); ... ui.PopAlpha();    // canvas group
//
// Positions are pixels with the origin at the bottom left (as Input). A command holds an image
// texture and a glyph atlas, and each vertex says which it samples (TexelSource), so images and the
// texts over them share a call; commands break only when the blend or stencil state changes or a
// second image texture or glyph atlas comes in.
// Cost: a few vertices per image; no allocation once the vectors are warm.
#pragma once

#include "platform/render/AtlasSprite.h"
#include "platform/render/Bitmap.h"
#include "platform/render/ImageGeometry.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

struct Rect2D {
    float x = 0, y = 0, width = 0, height = 0; // bottom left corner and size
};

// What a vertex of a quad list samples; the lists set it from what was added.
struct TexelSource {
    float kind = 0;                    // 0: the command's texture, 1: white, 2: its glyph atlas
    float edge = 0, valuePerPixel = 0; // glyphs: the distance field's SdfParams
};
inline constexpr float TexelTexture = 0, TexelWhite = 1, TexelGlyph = 2;

struct Vertex2D {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;      // straight alpha; the shader premultiplies
    TexelSource source{}; // set by the list
};

struct Stencil2D {
    enum class Op : uint8_t { Keep, Increment, Decrement };
    StencilCompare compare = StencilCompare::Disabled;
    uint8_t ref = 0;
    Op op = Op::Keep;
    bool colorWrite = true;
    bool operator==(const Stencil2D&) const = default;
};

// A texture holding a signed distance field (glyphs): coverage = the distance past edge, in
// units of valuePerPixel raster pixels. Zero valuePerPixel: a plain texture.
struct SdfParams {
    float edge = 0, valuePerPixel = 0;
    bool operator==(const SdfParams&) const = default;
    bool Active() const { return valuePerPixel > 0; }
};

struct DrawCmd2D {
    std::shared_ptr<const Bitmap> texture; // what the image vertices sample; null: none of them do
    std::shared_ptr<const Bitmap> glyphs;  // what the glyph vertices sample; null: none in it
    BlendMode blend = BlendMode::Alpha;
    Stencil2D stencil;
    uint32_t firstIndex = 0, indexCount = 0;
};

// Whether a piece sampling `texture` and `glyphs` (null: nothing of that kind) can share the call of a
// command holding `held` and `heldGlyphs`; when it can, the command takes the piece's textures.
inline bool JoinTextures(std::shared_ptr<const Bitmap>& held, std::shared_ptr<const Bitmap>& heldGlyphs,
                         const std::shared_ptr<const Bitmap>& texture,
                         const std::shared_ptr<const Bitmap>& glyphs) {
    if ((texture && held && held != texture) || (glyphs && heldGlyphs && heldGlyphs != glyphs)) return false;
    if (texture) held = texture;
    if (glyphs) heldGlyphs = glyphs;
    return true;
}

enum class ImageDrawType : uint8_t { Simple, Sliced, Filled };

struct ImageDraw {
    Rect2D rect;                                         // before the transform
    std::shared_ptr<const AtlasSprite> sprite = nullptr; // null: white
    glm::vec4 color{1.f};
    ImageDrawType type = ImageDrawType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Radial360;
    float fillAmount = 1.f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: see ImageGeometry.h.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;                                // sliced: draw the middle patch
    float borderScale = 1.f;                               // sliced: rect units per sprite border pixel
    bool preserveAspect = false;                           // simple: fit the sprite's aspect inside the rect
    StencilCompare stencilComp = StencilCompare::Disabled; // override the mask test (NotEqual: inverted)
    BlendMode blend = BlendMode::Alpha;
    glm::mat3 transform{1.f}; // applied to the positions (rotation, scale, canvas to screen)
};

class DrawList2D {
public:
    void Clear();

    void AddImage(const ImageDraw& image);
    // Corners in order bottom left, bottom right, top right, top left; uv rect (u0, v0, u1, v1).
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec4& uvRect, const glm::vec4& color,
                 const std::shared_ptr<const Bitmap>& texture, BlendMode blend = BlendMode::Alpha,
                 StencilCompare stencilComp = StencilCompare::Disabled);
    // A glyph quad from a distance-field atlas (see TextDraw.h for whole texts).
    void AddGlyph(const glm::vec2 (&corners)[4], const glm::vec4& uvRect, const glm::vec4& color,
                  const std::shared_ptr<const Bitmap>& atlas, SdfParams sdf);
    // A fan or list of triangles with their own vertices (indices relative to vertices).
    void AddTriangles(const Vertex2D* vertices, size_t vertexCount, const uint32_t* indices,
                      size_t indexCount, const std::shared_ptr<const Bitmap>& texture,
                      BlendMode blend = BlendMode::Alpha,
                      StencilCompare stencilComp = StencilCompare::Disabled);
    // The same with an explicit stencil state (for producers that track masks themselves).
    void AddTriangles(const Vertex2D* vertices, size_t vertexCount, const uint32_t* indices,
                      size_t indexCount, const std::shared_ptr<const Bitmap>& texture, BlendMode blend,
                      const Stencil2D& stencil, SdfParams sdf = {});

    // Masks nest. Between BeginMask and BeginMaskContent the added shapes write the stencil (and
    // show only when showMaskGraphic); content then draws only inside them; EndMask restores.
    void BeginMask(bool showMaskGraphic);
    void BeginMaskContent();
    void EndMask();
    int MaskDepth() const { return depth_; }

    void PushAlpha(float alpha); // multiplies the alpha of everything added until PopAlpha
    void PopAlpha();

    const std::vector<Vertex2D>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<DrawCmd2D>& Commands() const { return commands_; }
    bool Empty() const { return commands_.empty(); }

private:
    struct MaskState {
        uint32_t shapeFirstIndex = 0, shapeEndIndex = 0;
        size_t shapeFirstCmd = 0, shapeEndCmd = 0;
        bool show = true;
    };
    Stencil2D CurrentStencil(StencilCompare override) const;
    void Append(const Vertex2D* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                const std::shared_ptr<const Bitmap>& texture, BlendMode blend, const Stencil2D& stencil,
                SdfParams sdf);
    void Emit(const DrawCmd2D& piece);
    glm::vec4 Tint(const glm::vec4& c) const;

    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCmd2D> commands_;
    std::vector<MaskState> masks_;
    std::vector<float> alphas_;
    int depth_ = 0;
    bool writingMask_ = false;
    SdfParams pendingSdf_; // for the next AddTriangles
    std::vector<ShapeVertex> shapeScratch_;
    std::vector<uint32_t> indexScratch_;
    std::vector<Vertex2D> vertexScratch_;
};
