// Material: how a surface is shaded — colour, emission, a procedural texture and its offset/scale,
// gloss, blending and a stencil test. Shared by default; a renderer's material() makes its own copy.
//
//   auto shared = std::make_shared<Material>("Jelly");
//   shared->color = {1, 0.4f, 0.6f, 1};
//   renderer->SetSharedMaterial(shared);
//   renderer->material()->SetColor("_EmissionColor", glow);   // instance: others keep the shared look
//   belt->material(1)->SetTextureOffset("_MainTex", {0, offset});
//
// Property names: "_Color", "_EmissionColor", "_MainTex" (offset/scale), "_StencilComp", "_Stencil".
// Unknown names log a warning once and read as zero. Cost: plain data; the renderer batches objects
// whose materials agree in everything but colour, emission and texture offset/scale.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

// Values as the usual engine's stencil comparison enum (6 = NotEqual), so scene data reads the same.
enum class StencilCompare : uint8_t {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};

// Textures are procedural (drawn by the shader from the uvs), so nothing is loaded from disk.
enum class TextureKind : uint8_t {
    None,
    Stripes, // bands across v: conveyor belts (scroll the offset)
    Checker,
    Dots,
    Grid,
};

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    glm::vec4 color{1.f};             // "_Color"; alpha used when blending
    glm::vec4 emissionColor{0.f};     // "_EmissionColor"; added after lighting, may exceed 1
    glm::vec2 mainTextureOffset{0.f}; // "_MainTex" offset
    glm::vec2 mainTextureScale{1.f};  // "_MainTex" scale (tiling)
    TextureKind texture = TextureKind::None;
    float textureStrength = -0.25f; // pattern shade: < 0 darkens the colour, > 0 lightens it
    float smoothness = 0.3f;        // 0 matte .. 1 glossy (specular size and strength)
    float rim = 0.25f;              // soft light on silhouettes: the toy look
    bool unlit = false;             // colour + emission only (lines, flat props)
    BlendMode blend = BlendMode::Opaque;
    bool twoSided = false;
    StencilCompare stencilComp = StencilCompare::Disabled; // "_StencilComp"
    uint8_t stencilRef = 0;                                // "_Stencil"
    int renderQueue = 0; // transparent objects: lower draws first at equal depth

    // Named access, for code written against the usual property names.
    glm::vec4 GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& value);
    bool HasProperty(std::string_view property) const;
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, const glm::vec2& scale);
    int GetInt(std::string_view property) const;
    void SetInt(std::string_view property, int value);

    // The state that forces a separate draw call: blend, texture kind, sidedness, stencil.
    // Colour, emission, texture offset/scale, smoothness, rim and unlit travel per instance.
    uint32_t BatchKey() const;
};

// The default white material (shared, never null).
const std::shared_ptr<Material>& DefaultMaterial();
