/*
 * Maps property names onto a material's plain fields and packs its draw state into a batch key.
 * The named getters and setters compare the name with the few they know; an unknown one leaves the
 * material unchanged, reads as a fixed fallback and goes to WarnUnknown, which logs it once.
 * HasProperty can be asked first, since it never logs.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

void WarnUnknown(std::string_view what, std::string_view property) {
    static std::set<std::string> warned;
    // The kind is part of the key, so one name can warn once as a colour and once as a texture.
    std::string key = std::string(what) + ":" + std::string(property);
    if (warned.insert(key).second) Log::Warning("Material: no ", what, " property \"", property, "\"");
}

bool IsMainTex(std::string_view p) {
    return p == "_MainTex" || p == "_BaseMap";
}

} // namespace

glm::vec4 Material::GetColor(std::string_view p) const {
    if (p == "_Color" || p == "_BaseColor") return color;
    if (p == "_EmissionColor") return emissionColor;
    WarnUnknown("colour", p);
    return glm::vec4(0.f);
}

void Material::SetColor(std::string_view p, const glm::vec4& value) {
    if (p == "_Color" || p == "_BaseColor")
        color = value;
    else if (p == "_EmissionColor")
        emissionColor = value;
    else
        WarnUnknown("colour", p);
}

bool Material::HasProperty(std::string_view p) const {
    return p == "_Color" || p == "_BaseColor" || p == "_EmissionColor" || IsMainTex(p) ||
           p == "_StencilComp" || p == "_Stencil";
}

glm::vec2 Material::GetTextureOffset(std::string_view p) const {
    if (IsMainTex(p)) return mainTextureOffset;
    WarnUnknown("texture", p);
    return glm::vec2(0.f);
}

void Material::SetTextureOffset(std::string_view p, const glm::vec2& offset) {
    if (IsMainTex(p))
        mainTextureOffset = offset;
    else
        WarnUnknown("texture", p);
}

glm::vec2 Material::GetTextureScale(std::string_view p) const {
    if (IsMainTex(p)) return mainTextureScale;
    WarnUnknown("texture", p);
    // Falls back to 1 rather than 0, which stands for unscaled tiling.
    return glm::vec2(1.f);
}

void Material::SetTextureScale(std::string_view p, const glm::vec2& scale) {
    if (IsMainTex(p))
        mainTextureScale = scale;
    else
        WarnUnknown("texture", p);
}

int Material::GetInt(std::string_view p) const {
    if (p == "_StencilComp") return static_cast<int>(stencilComp);
    if (p == "_Stencil") return stencilRef;
    WarnUnknown("int", p);
    return 0;
}

void Material::SetInt(std::string_view p, int value) {
    if (p == "_StencilComp") {
        if (value < 0 || value > 8) {
            Log::Warning("Material: stencil comparison ", value, " is out of range 0..8; using Always");
            value = 8;
        }
        stencilComp = static_cast<StencilCompare>(value);
    } else if (p == "_Stencil") {
        // Clamping comes before the cast to 8 bits: 300 becomes 255, where the cast alone would
        // give 44.
        stencilRef = static_cast<uint8_t>(std::clamp(value, 0, 255));
    } else {
        WarnUnknown("int", p);
    }
}

uint32_t Material::BatchKey() const {
    // Bits: blend 2 | texture 3 | twoSided 1 | stencil comparison 4 | stencil ref 8.
    return static_cast<uint32_t>(blend) | static_cast<uint32_t>(texture) << 2 | (twoSided ? 1u : 0u) << 5 |
           static_cast<uint32_t>(stencilComp) << 6 | static_cast<uint32_t>(stencilRef) << 10;
}

const std::shared_ptr<Material>& DefaultMaterial() {
    // Callers share this one object, so a change made through it shows wherever it is used.
    static std::shared_ptr<Material> m = std::make_shared<Material>("Default");
    return m;
}
