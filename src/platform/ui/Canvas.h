// Canvas: the root of screen-space UI. Scales a reference resolution to the screen and lays out its
// tree once per frame (after LateUpdate) and on demand.
//
//   GameObject* root = scene.CreateObject("Canvas");
//   root->AddComponent<RectTransform>();
//   Canvas* canvas = root->AddComponent<Canvas>();        // reference 1080 x 1920, match width
//   root->AddComponent<GraphicRaycaster>();               // makes its graphics hit-testable
//   Canvas::ForceUpdateCanvases();                        // lay out now (hit tests do it when needed)
//
// Scaling: the canvas is ScreenSize / ScaleFactor units large and sits centred on the screen, so one
// canvas unit is ScaleFactor pixels and world positions of its elements are screen pixels.
//   MatchWidthOrHeight: scale = w^(1-m) * h^m of the ratios screen/reference (m = matchWidthOrHeight;
//   0 = width, 1 = height; in between a log-average). Default m = 0: portrait phones differ in height,
//   so a width match keeps every button the same fraction of the screen width and gives tall screens
//   more room vertically.
//   Expand: the smaller ratio, so the whole reference area is always on screen (wide desktop windows).
// Draw order is hierarchy order (parents before children, siblings by index); several canvases draw
// in ascending sortingOrder. Cost of a layout pass: one visit per element, no allocation.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <glm/vec2.hpp>
#include <vector>

class RectTransform;
struct UiRect;

enum class CanvasScaleMode { MatchWidthOrHeight, Expand };

class Canvas final : public Component {
public:
    glm::vec2 referenceResolution{1080, 1920};
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    float ScaleFactor() const { return scaleFactor_; }
    glm::vec2 ScreenSize() const { return screen_; }
    glm::vec2 Size() const; // canvas units
    RectTransform* Rect() const;

    // Lays out this canvas now.
    void UpdateLayout();
    // Lays out when anything changed since the last pass (or the screen size did).
    void UpdateLayoutIfDirty();
    static void ForceUpdateCanvases();
    static void UpdateCanvasesIfDirty();
    // Enabled canvases, in ascending sortingOrder (ties: creation order).
    static const std::vector<Canvas*>& All();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    glm::vec2 CurrentScreen() const;
    void ApplyScale();
    void LayoutNode(GameObject& go, const UiRect* parentRect, const RectTransform* parent);

    float scaleFactor_ = 1;
    glm::vec2 screen_{0};
    uint64_t laidOutVersion_ = 0;
    uint64_t sequence_ = 0;
    Ref<RectTransform> rect_;
};

// Runs the layout pass of every canvas after LateUpdate. Added to the scene by the first canvas.
class CanvasSystem : public SceneSystem {
public:
    CanvasSystem() { order = 100; }
    void AfterLateUpdate() override { Canvas::ForceUpdateCanvases(); }
};

// Marks a canvas's graphics as targets of pointer hit tests; disable it and the canvas ignores touches.
class GraphicRaycaster : public Component {};
