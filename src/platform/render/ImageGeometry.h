// ImageGeometry: the triangles of an image inside its shape's unit square — one quad, nine slices,
// or a radial pie — with texture coordinates, kept to a visible sub-rect (a cut linear fill). The
// caller maps the unit square onto the screen or into the world.
//
//   ImageShape s{.uvRect = sprite->uvRect, .sliced = true, .borderUnit = ..., .borderUv = ...};
//   BuildImageGeometry(s, vertices, indices);         // vertices in (0..1)², triangles
//
// Radial fills follow the usual origins: Radial90 0..3 = bottom-left, top-left, top-right,
// bottom-right corner; Radial180 0..3 = bottom, left, top, right edge; Radial360 0..3 = bottom,
// right, top, left. A radial fill draws the sprite unsliced. Cost: at most 9 quads or a 6-triangle fan.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

enum class ImageFillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct ShapeVertex {
    glm::vec2 unit; // position in the shape, 0..1 from its bottom-left corner
    glm::vec2 uv;   // texture coordinates
};

struct ImageShape {
    glm::vec4 uvRect{0, 0, 1, 1}; // the sprite in its texture: u0, v0, u1, v1
    bool sliced = false;
    glm::vec4 borderUnit{0}; // sliced: left, bottom, right, top as fractions of the shape
    glm::vec4 borderUv{0};   // sliced: the same borders as fractions of the sprite's uv rect
    bool fillCenter = true;
    bool radial = false;
    ImageFillMethod fillMethod = ImageFillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    glm::vec2 visibleMin{0, 0}, visibleMax{1, 1}; // sub-rect of the unit square to keep
};

// Appends to the vectors (indices refer to the vertices appended by this call, from 0).
void BuildImageGeometry(const ImageShape& shape, std::vector<ShapeVertex>& vertices,
                        std::vector<uint32_t>& indices);
