// DistanceField: turns an anti-aliased coverage bitmap into a signed distance field, in place.
//
//   CoverageToDistanceField(pixels, width, height, 128, 128 / 6.0f);  // 0..255 coverage in, field out
//
// Two exact Euclidean distance transforms (inside and outside, separable, linear in the pixel count),
// seeded with each edge pixel's coverage for sub-pixel edges. Output: `edge` on the outline, rising by
// `valuePerPixel` per pixel inside, falling outside, clamped to 0..255. Allocates two scratch grids.
#pragma once

#include <cstdint>

void CoverageToDistanceField(uint8_t* pixels, int width, int height, uint8_t edge, float valuePerPixel);
