#include "platform/text/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Far = 1e20;

// Squared distance to the nearest seed along one row or column (lower envelope of parabolas).
void Transform1d(double* grid, int stride, int length, double* f, int* v, double* z) {
    for (int q = 0; q < length; ++q)
        f[q] = grid[q * stride];
    v[0] = 0;
    z[0] = -Far;
    z[1] = Far;
    for (int q = 1, k = 0; q < length; ++q) {
        double s = 0;
        do {
            const int r = v[k];
            s = (f[q] - f[r] + static_cast<double>(q) * q - static_cast<double>(r) * r) / (2.0 * (q - r));
        } while (s <= z[k] && --k > -1);
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = Far;
    }
    for (int q = 0, k = 0; q < length; ++q) {
        while (z[k + 1] < q)
            ++k;
        const double d = q - v[k];
        grid[q * stride] = f[v[k]] + d * d;
    }
}

void Transform2d(std::vector<double>& grid, int width, int height) {
    const int longest = std::max(width, height);
    std::vector<double> f(longest), z(longest + 1);
    std::vector<int> v(longest);
    for (int x = 0; x < width; ++x)
        Transform1d(&grid[x], width, height, f.data(), v.data(), z.data());
    for (int y = 0; y < height; ++y)
        Transform1d(&grid[static_cast<size_t>(y) * width], 1, width, f.data(), v.data(), z.data());
}

} // namespace

void CoverageToDistanceField(uint8_t* pixels, int width, int height, uint8_t edge, float valuePerPixel) {
    if (width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * height;
    // Seeds: a fully covered pixel is inside, an empty one outside; a partly covered pixel lies
    // (coverage - 0.5) pixels from the outline, on the side its coverage says.
    std::vector<double> outside(count), inside(count);
    for (size_t i = 0; i < count; ++i) {
        const double a = pixels[i] / 255.0;
        outside[i] = a >= 1 ? 0 : a <= 0 ? Far : std::pow(std::max(0.0, 0.5 - a), 2);
        inside[i] = a >= 1 ? Far : a <= 0 ? 0 : std::pow(std::max(0.0, a - 0.5), 2);
    }
    Transform2d(outside, width, height);
    Transform2d(inside, width, height);
    for (size_t i = 0; i < count; ++i) {
        const double distance = std::sqrt(outside[i]) - std::sqrt(inside[i]); // > 0 outside
        pixels[i] = static_cast<uint8_t>(std::clamp(edge - distance * valuePerPixel, 0.0, 255.0) + 0.5);
    }
}
