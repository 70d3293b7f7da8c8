// Sprite: what an Image draws — nothing (a flat quad), a procedural rounded rectangle or circle, or a
// named texture the renderer resolves.
//
//   image->sprite = Sprite::RoundedRect(40);                 // corner radius in canvas units
//   image->sprite = Sprite::Named("coin", {128, 128});       // native size gives the aspect
//   std::string_view n = SpriteNames::Name(image->sprite.id); // renderer: id back to its name
//
// Plain value; names are interned once (a hash lookup), ids are stable for the process.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

enum class SpriteKind : uint8_t { None, RoundedRect, Circle, Custom };

struct Sprite {
    SpriteKind kind = SpriteKind::None;
    uint32_t id = 0;        // Custom: interned name (0 = unnamed)
    glm::vec2 size{0};      // native size in canvas units; 0 = unknown (no aspect to preserve)
    glm::vec4 border{0};    // sliced borders left, bottom, right, top in canvas units
    float cornerRadius = 0; // RoundedRect, canvas units, clamped to half the short side when drawn

    static Sprite RoundedRect(float radius) {
        return {SpriteKind::RoundedRect, 0, {0, 0}, {0, 0, 0, 0}, radius};
    }
    static Sprite Circle() { return {SpriteKind::Circle, 0, {1, 1}, {0, 0, 0, 0}, 0}; }
    static Sprite Named(std::string_view name, glm::vec2 size = {0, 0}, glm::vec4 border = {0, 0, 0, 0});

    bool IsNone() const { return kind == SpriteKind::None; }
    std::string_view Name() const; // "" unless Custom
    bool operator==(const Sprite&) const = default;
};

namespace SpriteNames {
uint32_t Intern(std::string_view name); // "" is 0
std::string_view Name(uint32_t id);     // "" for unknown ids
} // namespace SpriteNames
