#include "TextTestUtil.h"

#include "platform/text/DistanceField.h"

#include <cmath>

// The fast field (coverage + distance transform) against the one measured exactly on the outline:
// same placement, the same inside, and distances that agree to a fraction of a pixel near the edge.
TEST(DistanceField, MatchesTheExactFieldOfRealGlyphs) {
    TextEngine& engine = SystemFonts();
    ASSERT_TRUE(engine.HasFonts());
    const int padding = 6;
    const float perPixel = 128.0f / padding;
    for (char32_t c : {U'g', U'A', U'@', U'8', U'等', U'级', U'最', U'大'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const TextEngine::Glyph glyph = engine.Resolve(c, false);
        const FontFace& face = engine.Face(glyph.face);
        GlyphBitmap fast, exact;
        ASSERT_TRUE(face.RasterSdf(glyph.index, 48, padding, 128, perPixel, fast));
        ASSERT_TRUE(face.RasterSdfExact(glyph.index, 48, padding, 128, perPixel, exact));
        ASSERT_EQ(fast.width, exact.width);
        ASSERT_EQ(fast.height, exact.height);
        EXPECT_EQ(fast.xoff, exact.xoff);
        EXPECT_EQ(fast.yoff, exact.yoff);

        int near = 0, disagree = 0;
        double error = 0, worst = 0;
        for (size_t i = 0; i < fast.pixels.size(); ++i) {
            const double a = (fast.pixels[i] - 128.0) / perPixel, b = (exact.pixels[i] - 128.0) / perPixel;
            if (std::abs(b) > 2) continue; // the band that anti-aliasing and outlines sample
            ++near;
            error += std::abs(a - b);
            worst = std::max(worst, std::abs(a - b));
            disagree += (a >= 0) != (b >= 0) && std::abs(b) > 0.5;
        }
        ASSERT_GT(near, 50);
        EXPECT_LT(error / near, 0.3) << "mean error, pixels";
        EXPECT_LT(worst, 0.8) << "worst error, pixels";
        EXPECT_EQ(disagree, 0);
    }
}

TEST(DistanceField, DistancesGrowAwayFromAnEdge) {
    // A half-covered column between a full and an empty half: the outline runs through its centre.
    const int w = 16, h = 3;
    std::vector<uint8_t> px(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * w + x] = x < 8 ? 255 : x == 8 ? 128 : 0;
    CoverageToDistanceField(px.data(), w, h, 128, 16);
    for (int x = 0; x < w; ++x)
        EXPECT_NEAR(px[w + x], std::clamp(128 - (x - 8) * 16.0, 0.0, 255.0), 1.5) << x;
}
