// The UI's per-frame work on a HUD-sized canvas: 20 panels of 20 elements (an image with a text on
// each, a vertical layout group per panel, every other panel under a mask): the layout pass, the
// on-demand check when nothing changed, one pointer hit test, and the draw list.
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// Builds the canvas each benchmark measures, in a scene of its own. The scene owns the objects, so
// `events` is borrowed and good only while `scene` lives. Each benchmark creates its Hud before
// the timed loop, which keeps this setup out of the measurement.
struct Hud {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    EventSystem* events = nullptr;
    int elements = 0;
    Hud() {
        Log::SetQuiet(true);
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        GameObject* root = scene->CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        events = scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
        for (int p = 0; p < 20; ++p) {
            GameObject* panel = scene->CreateObject("Panel", &root->transform());
            auto* rt = panel->AddComponent<RectTransform>();
            // Four columns 250 apart and five rows 350 apart, from the centre. Panel 6 is in
            // column 2, row 1, so its offset is (125, -350).
            rt->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {(p % 4) * 250.f - 375, (p / 4) * 350.f - 700}, {240, 340});
            panel->AddComponent<Image>()->sprite = Sprite::RoundedRect(20);
            if (p % 2) panel->AddComponent<Mask>();
            auto* column = panel->AddComponent<VerticalLayoutGroup>();
            column->childControlWidth = true;
            column->spacing = 2;
            for (int i = 0; i < 20; ++i) {
                GameObject* item = scene->CreateObject("Item", &panel->transform());
                // 20 rows of 15 with 19 gaps of 2 come to 338, just inside the panel's 340. The
                // width is left to the column, which controls it.
                item->AddComponent<RectTransform>()->SetSizeDelta({0, 15});
                item->AddComponent<Image>()->color = {0.9f, 0.8f, 0.2f, 1};
                GameObject* label = scene->CreateObject("Label", &item->transform());
                label->AddComponent<RectTransform>()->Stretch();
                Text* t = label->AddComponent<Text>();
                t->SetText(std::to_string(i * 37));
                t->fontSize = 12;
                // The image and its label; with each panel's own image the total is 20 * (20 * 2 +
                // 1) = 820.
                elements += 2;
            }
            ++elements;
        }
        Canvas::ForceUpdateCanvases();
    }
};

void BM_LayoutPass(benchmark::State& state) {
    Hud hud;
    for (auto _ : state)
        Canvas::ForceUpdateCanvases();
    state.counters["elements"] = hud.elements;
}
BENCHMARK(BM_LayoutPass);

// Relies on the layout that ends Hud's constructor; without it the first iteration would not start
// from a clean canvas.
void BM_LayoutCheckClean(benchmark::State& state) {
    Hud hud;
    for (auto _ : state)
        Canvas::UpdateCanvasesIfDirty();
}
BENCHMARK(BM_LayoutCheckClean);

void BM_HitTest(benchmark::State& state) {
    Hud hud;
    std::vector<GameObject*> hits;
    for (auto _ : state) {
        // Panel 0 is centred at (540 - 375, 960 - 700) = (165, 260) on the 1080 x 1920 screen. The
        // point (195, 360) is 30 and 100 off that, within its half size of 120 x 170, so it must
        // move with the grid.
        hud.events->RaycastAll({540 - 375 + 30, 960 - 700 + 100}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_HitTest);

void BM_DrawList(benchmark::State& state) {
    Hud hud;
    UiDrawList list;
    BuildCanvasDrawList(list); // first layout of every text
    for (auto _ : state)
        BuildCanvasDrawList(list);
    state.counters["commands"] = static_cast<double>(list.commands.size());
    state.counters["glyphs"] = static_cast<double>(list.glyphs.size());
}
BENCHMARK(BM_DrawList);

} // namespace

BENCHMARK_MAIN();
