// Text engine costs: an unchanged text (the common frame), a counting number laid out every frame,
// and the one-time signed-distance raster of a Latin and a CJK glyph.
#include "platform/text/TextEngine.h"
#include "platform/text/TextLayout.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

TextEngine& Engine() {
    static TextEngine engine;
    return engine;
}

TextStyle Style() {
    TextStyle style;
    style.size = 48;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    style.wrap = true;
    return style;
}

void UpdateUnchanged(benchmark::State& state) {
    TextLayout layout;
    const std::string text = "等级 12";
    layout.Update(Engine(), text, Style(), {400, 120});
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.Update(Engine(), text, Style(), {400, 120}));
}
BENCHMARK(UpdateUnchanged);

// A gold counter counting up: new text every frame, glyphs already in the atlas.
void UpdateCountingNumber(benchmark::State& state) {
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i)
        texts.push_back(std::to_string(100 + i / 10) + "." + std::to_string(i % 10) + "K");
    TextLayout layout;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.Update(Engine(), texts[i++ % texts.size()], Style(), {400, 120}));
}
BENCHMARK(UpdateCountingNumber);

void UpdateWrappedSentence(benchmark::State& state) {
    const std::string texts[] = {"Swipe across a tube to cut it, then tap the container to bake",
                                 "Swipe across a tube to cut it, then tap the container to bake!"};
    TextLayout layout;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.Update(Engine(), texts[i++ % 2], Style(), {500, 400}));
}
BENCHMARK(UpdateWrappedSentence);

// The atlas's raster (coverage + distance transform) side by side with the exact field.
void RasterGlyph(benchmark::State& state, char32_t codepoint, bool exact) {
    const TextEngine::Glyph glyph = Engine().Resolve(codepoint, false);
    const FontFace& face = Engine().Face(glyph.face);
    GlyphBitmap bitmap;
    for (auto _ : state)
        benchmark::DoNotOptimize(exact ? face.RasterSdfExact(glyph.index, 48, 6, 128, 128 / 6.0f, bitmap)
                                       : face.RasterSdf(glyph.index, 48, 6, 128, 128 / 6.0f, bitmap));
}
BENCHMARK_CAPTURE(RasterGlyph, Latin_g, U'g', false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RasterGlyph, Latin_g_exact, U'g', true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RasterGlyph, Cjk_deng, U'等', false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RasterGlyph, Cjk_deng_exact, U'等', true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
