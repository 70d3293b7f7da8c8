/*
 * Creates the object that carries OfflineEarnings, with its cap and rate from the data, then
 * builds the closed welcome-back window beside the HUD and puts its opener on the canvas. The
 * window area and the canvas are found by walking up from the HUD, which must therefore already
 * hang two levels below the canvas. Without that canvas the service still exists, but gets no
 * window.
 */
#include "scene/WelcomeBackBuilder.h"

#include "core/OfflineEarnings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/OfflineData.h"
#include "scene/UiKit.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/windows/HUD.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/WelcomeBackWindow.h"

namespace {

constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 Top{0.5f, 1};

// Anchor and pivot are both the top middle, so y runs down from the card's top edge: Away at -180,
// 90 high, ends at -270, 20 above Lines at -290.
Text* Row(Scene& scene, Transform* card, const char* name, float y, float height, float size, glm::vec4 color,
          bool bold = false, TextAnchor anchor = TextAnchor::MiddleCenter) {
    Text* t = UiKit::Caption(UiKit::Rect(scene, card, name, Top, Top, {0, y}, {780, height}), "", size, color,
                             anchor, bold);
    t->wrap = true;
    return t;
}

void BuildWindow(Scene& scene, Transform* content) {
    RectTransform* rt = UiKit::Stretch(scene, content, "WelcomeBackWindow");
    rt->gameObject()->AddComponent<CanvasGroup>();
    auto* w = rt->gameObject()->AddComponent<WelcomeBackWindow>();
    w->animTime = 0.3f;
    w->closeOnStart = true;
    // Under the loading window, which covers everything while the game starts.
    int loading = -1;
    for (Transform* sibling : content->Children())
        if (sibling->gameObject()->GetComponent<LoadingWindow>()) loading = sibling->SiblingIndex();
    // The new window was appended last, so taking the loading window's index pushes that one up:
    // from loading 5 and this 6 to loading 6 and this 5. With no loading window it stays last.
    if (loading >= 0) rt->transform().SetSiblingIndex(loading);
    Transform* card =
        // Opaque: the labels over the stations would show through a see-through card.
        &UiKit::Shape(scene, &rt->transform(), "Card", Centre, Centre, {0, 0}, {860, 1120}, UiKit::White, 60)
             ->transform();
    w->titleText = Row(scene, card, "Title", -50, 120, 84, UiKit::Ink, true);
    w->awayText = Row(scene, card, "Away", -180, 90, 54, UiKit::Muted);
    w->linesText = Row(scene, card, "Lines", -290, 360, 54, UiKit::Ink, false, TextAnchor::UpperCenter);
    w->totalText = Row(scene, card, "Total", -670, 120, 80, UiKit::Ink, true);
    w->noteText = Row(scene, card, "Note", -790, 170, 46, UiKit::Muted);
    w->button = UiKit::Button(scene, card, "CollectButton", "Collect", UiKit::Green, {0.5f, 0}, {0.5f, 0},
                              {0, 50}, {520, 150}, 64);
    w->buttonText = w->button->gameObject()->GetComponentInChildren<Text>();
}

} // namespace

void BuildOfflineEarnings(Scene& scene, HUD& hud, const OfflineData& data) {
    Scene::BuildScope build(scene);
    auto* earnings = scene.CreateObject("OfflineEarnings")->AddComponent<OfflineEarnings>();
    // Hours in the data, seconds in the service: 2 hours become 7200.
    earnings->capSeconds = static_cast<double>(data.capHours) * 3600;
    earnings->rateFactor = data.rateFactor;
    Transform* content = hud.transform().Parent();
    Transform* canvas = content ? content->Parent() : nullptr;
    if (!canvas) return;
    BuildWindow(scene, content);
    canvas->gameObject()->AddComponent<WelcomeBackOpener>();
}
