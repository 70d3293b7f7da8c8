// UI: the one owner of what all windows share — the background dimmer, the banner area, the switch
// that makes the canvas ignore touches, and references other code reaches through UI::Instance.
//
//   UI::Instance->ShowDimmer();                       // modal windows, in their Open
//   glm::vec2 p = ... UI::Instance->CanvasRectTransform ...
//
// Fields are scene data; `initialDimmerAlpha` and `CanvasRectTransform` are captured on creation.
#pragma once

#include "platform/core/Component.h"

class AttractableParticlesSystemUI;
class Canvas;
class GraphicRaycaster;
class Image;
class RectTransform;

class UI : public Component {
public:
    static inline UI* Instance = nullptr;

    bool useDimmer = true;
    Image* backgroundDimmer = nullptr;
    ::Canvas* Canvas = nullptr;
    RectTransform* Content = nullptr;
    GraphicRaycaster* graphicRaycaster = nullptr;
    ::AttractableParticlesSystemUI* AttractableParticlesSystemUI = nullptr;
    RectTransform* banner = nullptr;
    bool showBannerOnStart = false;
    float bannerOffset = 0;
    float initialDimmerAlpha = 0;
    RectTransform* CanvasRectTransform = nullptr;

    bool IsDimmed() const;

    void ShowDimmer();
    void HideDimmer();
    void ShowBannerPlace();
    void HideBannerPlace();
    void MakeInteractive();
    void MakeNonInteractive();

    void OnCreate() override;
    void OnDestroy() override;
};
