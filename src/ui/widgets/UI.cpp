/*
 * Publishes the shared UI object through Instance and switches its dimmer, banner area and touch
 * input. ShowDimmer and HideDimmer use the dimmer image as tween id, so each call replaces the
 * fade before it; the banner calls move the bottom edge of Content.
 */
#include "ui/widgets/UI.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

void UI::OnCreate() {
    Instance = this;
    CanvasRectTransform = Canvas ? Canvas->Rect() : nullptr;
    // Read before HideDimmer starts to fade the alpha away, since ShowDimmer fades back up to this
    // value.
    initialDimmerAlpha = backgroundDimmer ? backgroundDimmer->color.a : 0;
    HideDimmer();
    if (showBannerOnStart)
        ShowBannerPlace();
    else
        HideBannerPlace();
}

void UI::OnDestroy() {
    if (backgroundDimmer) Tweens::Kill(backgroundDimmer);
    if (Instance == this) Instance = nullptr;
}

bool UI::IsDimmed() const {
    // Stays true during the fade-out, until the alpha reaches 0.
    return backgroundDimmer && backgroundDimmer->color.a > 0;
}

void UI::ShowDimmer() {
    if (!useDimmer || !backgroundDimmer) return;
    Tweens::Kill(backgroundDimmer);
    // A finished HideDimmer leaves the object inactive, so it is switched on before the fade.
    backgroundDimmer->gameObject()->SetActive(true);
    backgroundDimmer->color.a = 0;
    UiTweens::Fade(backgroundDimmer, initialDimmerAlpha, 0.2f).SetId(backgroundDimmer).SetUnscaled();
}

void UI::HideDimmer() {
    if (!useDimmer || !backgroundDimmer) return;
    Tweens::Kill(backgroundDimmer);
    Ref<GameObject> dimmer(backgroundDimmer->gameObject());
    UiTweens::Fade(backgroundDimmer, 0, 0.2f).SetId(backgroundDimmer).SetUnscaled().OnComplete([dimmer] {
        if (dimmer) dimmer->SetActive(false);
    });
}

void UI::ShowBannerPlace() {
    if (Content) {
        // The x offsets are kept: a bannerOffset of 100 sets the bottom offset to 100, and the top
        // one becomes 0.
        Content->SetOffsetMin({Content->OffsetMin().x, bannerOffset});
        Content->SetOffsetMax({Content->OffsetMax().x, 0});
    }
    if (banner) banner->gameObject()->SetActive(true);
}

void UI::HideBannerPlace() {
    if (Content) {
        Content->SetOffsetMin({Content->OffsetMin().x, 0});
        Content->SetOffsetMax({Content->OffsetMax().x, 0});
    }
    if (banner) banner->gameObject()->SetActive(false);
}

void UI::MakeInteractive() {
    if (graphicRaycaster) graphicRaycaster->SetEnabled(true);
}

void UI::MakeNonInteractive() {
    if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
}
