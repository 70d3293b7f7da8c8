#include "scene/HudBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/UiKit.h"
#include "scene/UpgradePanelBuilder.h"
#include "ui/widgets/CurrencyViewMono.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/UI.h"
#include "ui/widgets/UpgradeInfoPanel.h"
#include "ui/windows/HUD.h"

namespace {

using L = HudLayout;

// The group fills the whole window, so its children can anchor to the window's edges. The
// CanvasGroup lets them be faded or blocked together.
CanvasGroup* Group(Scene& scene, Transform* window, const char* name) {
    RectTransform* rt = UiKit::Stretch(scene, window, name);
    return rt->gameObject()->AddComponent<CanvasGroup>();
}

// The coin and the amount in a pill at the top centre; counts along with gold.
void GoldCounter(Scene& scene, Transform* window) {
    // Half the height, 130 / 2 = 65, rounds the short ends completely.
    Image* pill = UiKit::Shape(scene, window, "Gold", {0.5f, 1}, {0.5f, 1}, {0, -L::Top}, L::Gold,
                               UiKit::Card, L::Gold.y / 2);
    Transform* t = &pill->transform();
    Image* coin = UiKit::Shape(scene, t, "Coin", {0, 0.5f}, {0, 0.5f}, {20, 0}, {90, 90}, UiKit::Gold, -1);
    // The coin is only a picture, so it must not catch touches.
    coin->raycastTarget = false;
    Text* amount = UiKit::Caption(UiKit::Rect(scene, t, "Amount", {0, 0.5f}, {0, 0.5f}, {130, 0}, {250, 110}),
                                  "0", 64, UiKit::Ink, TextAnchor::MiddleLeft, /*bold=*/true);
    auto* view = pill->gameObject()->AddComponent<CurrencyViewGold>();
    view->textField = amount;
    view->image = coin;
    view->AnimationTime = 0.3f;
}

// A centred pivot means the back button's offset has to include half its size: x = 40 + 240 / 2 =
// 160 and y = -60 - 140 / 2 = -130, which leaves its left edge 40 and its top edge 60 units from
// the screen's edges.
void Buttons(Scene& scene, Transform* window, HUD& hud) {
    // Pivot at its centre: its local position is where the tutorial's tap hint points.
    hud.backButton = UiKit::Button(scene, window, "BackButton", "Back", UiKit::Blue, {0, 1}, {0.5f, 0.5f},
                                   {L::Margin + L::Back.x / 2, -L::Top - L::Back.y / 2}, L::Back, 56);
    UiKit::Badge(scene, *hud.backButton, L::Badge);
    // Pivot and anchor are both the top right corner, so the margins are used as they are, with no
    // half size added.
    hud.settingsButton = UiKit::Button(scene, window, "SettingsButton", "⚙", UiKit::Blue, {1, 1}, {1, 1},
                                       {-L::Margin, -L::Top}, L::Settings, 84);
    // The level controller shows the arrows that lead somewhere after the first line selection.
    hud.ArrowButtons.arrowUp = UiKit::Button(scene, window, "ArrowUp", "▲", UiKit::Blue, {1, 0.5f}, {1, 0.5f},
                                             {-L::Margin, L::ArrowGap}, L::Arrow, 72);
    // Both arrows pivot at mid-height, so ArrowGap measures to their centres. At 110 units either
    // way and 150 tall, they end 35 units from the middle, which leaves 70 between them.
    hud.ArrowButtons.arrowDown = UiKit::Button(scene, window, "ArrowDown", "▼", UiKit::Blue, {1, 0.5f},
                                               {1, 0.5f}, {-L::Margin, -L::ArrowGap}, L::Arrow, 72);
    hud.ArrowButtons.Hide();
}

// Returns the UI component and hands back the content area through `content`, the parent for
// windows. The order of creation matters: later siblings draw over earlier ones, so the dimmer
// comes first, then the content, then the banner.
UI* BuildCanvas(Scene& scene, Transform*& content) {
    GameObject* root = scene.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    auto* raycaster = root->AddComponent<GraphicRaycaster>();
    auto* ui = root->AddComponent<UI>();
    ui->Canvas = canvas;
    ui->graphicRaycaster = raycaster;

    // Under the windows: it dims the scene behind a modal window. Hidden until one asks for it.
    RectTransform* dimmerRect = UiKit::Stretch(scene, &root->transform(), "Dimmer");
    auto* dimmer = dimmerRect->gameObject()->AddComponent<Image>();
    dimmer->color = {0, 0, 0, L::DimmerAlpha};
    dimmerRect->gameObject()->SetActive(false);
    ui->backgroundDimmer = dimmer;

    RectTransform* contentRect = UiKit::Stretch(scene, &root->transform(), "Content");
    ui->Content = contentRect;
    content = &contentRect->transform();

    RectTransform* banner = UiKit::Rect(scene, &root->transform(), "Banner", {0.5f, 0}, {0.5f, 0}, {0, 0},
                                        {1080, L::BannerHeight});
    // Replaces the fixed width of 1080: with the anchors at both bottom corners, a width delta of
    // 0 spans the canvas whatever its width, and the height stays 150.
    banner->SetAnchors({0, 0}, {1, 0});
    banner->SetSizeDelta({0, L::BannerHeight});
    banner->gameObject()->SetActive(false);
    ui->banner = banner;
    ui->bannerOffset = L::BannerHeight;
    ui->showBannerOnStart = false;
    return ui;
}

} // namespace

// Sets up the canvas and the HUD in it, and returns the HUD so that the caller can pass it to
// other builders. The canvas's UI component is not returned.
HUD* BuildHud(Scene& scene) {
    Scene::BuildScope build(scene);
    // BuildCanvas fills this in, so it must run before anything is placed in the content area.
    Transform* content = nullptr;
    BuildCanvas(scene, content);

    RectTransform* windowRect = UiKit::Stretch(scene, content, "HUD");
    GameObject* window = windowRect->gameObject();
    window->AddComponent<CanvasGroup>();
    auto* hud = window->AddComponent<HUD>();
    hud->animTime = L::WindowAnimTime;
    // Opens by itself before the first frame unless BuildWindows adds the publisher-SDK bridge, which
    // opens it when the SDK is ready (after the loading window).
    hud->closeOnStart = false;

    // The line view needs nothing beyond the buttons outside the groups; its group stays empty.
    CanvasGroup* lineGroup = Group(scene, &window->transform(), "MainGroup");
    CanvasGroup* stationGroup = Group(scene, &window->transform(), "StationGroup");
    // The panel is a child of the station group, so it shows and fades with that group, while the
    // gold counter and buttons below sit on the window itself and do not depend on either group.
    hud->UpgradeInfoPanel = BuildUpgradeInfoPanel(scene, stationGroup->transform());
    hud->groups = {lineGroup, stationGroup};

    GoldCounter(scene, &window->transform());
    Buttons(scene, &window->transform(), *hud);
    return hud;
}
