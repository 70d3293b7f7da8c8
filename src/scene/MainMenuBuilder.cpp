/*
 * Lays out the main menu window and wires its parts into the menu component. The map's items,
 * pointer and icon rows are not built here: they are templates whose functions build the parts
 * under a given root, in the scene current at that time. The map gets its container, layout and
 * templates first and is initialized with the level after that. Sizes of the templates and of the
 * row depend on each other through the shared layout constants.
 */
#include "scene/MainMenuBuilder.h"
#include "util/Texts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "scene/HudBuilder.h"
#include "scene/UiKit.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/LayoutGroupHandlers.h"
#include "ui/widgets/MapView.h"
#include "ui/windows/MainMenu.h"

#include <string>

namespace {

using L = MainMenuLayout;

// A circle with its number; the connector reaches from its right edge to the next item.
Template ItemTemplate() {
    return {"MapLevelItem", [](GameObject& root) {
                Scene& scene = *Scene::Current();
                root.AddComponent<RectTransform>()->SetSizeDelta({L::Item, L::Item});
                auto* item = root.AddComponent<MapLevelItem>();
                // Starts 4 units inside this circle's right edge and is 60 + 8 = 68 long, so it
                // ends 4 units inside the next circle and no gap shows. Its length relies on the
                // row's spacing being the same ItemGap. The radius 7 is half the thickness, which
                // rounds the ends.
                Image* line = UiKit::Shape(scene, &root.transform(), "Line", {1, 0.5f}, {0, 0.5f}, {-4, 0},
                                           {L::ItemGap + 8, 14}, UiKit::White, 7);
                line->raycastTarget = false;
                Image* bg = UiKit::Shape(scene, &root.transform(), "Bg", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                         {L::Item, L::Item}, UiKit::White, -1);
                bg->raycastTarget = false;
                item->bg = bg;
                item->line = line;
                item->text = UiKit::Caption(scene, &bg->transform(), "Text", "", 52, UiKit::Ink,
                                            TextAnchor::MiddleCenter, /*bold=*/true);
                item->finishedColor = UiKit::Green;
                item->currentColor = UiKit::Gold;
                item->unfinishedColor = UiKit::Track;
            }};
}

// A ring behind the current item's circle, drawn over the item's pivot.
Template PointerTemplate() {
    return {"MapCurrentLevelPointer", [](GameObject& root) {
                Scene& scene = *Scene::Current();
                auto* rt = root.AddComponent<RectTransform>();
                // 156 units against the circle's 120: centred on it, the full disc shows as a rim
                // 18 units wide.
                rt->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {L::Item + 36, L::Item + 36});
                auto* pointer = root.AddComponent<MapCurrentLevelPointer>();
                RectTransform* ringRect = UiKit::Stretch(scene, &root.transform(), "Ring");
                auto* ring = ringRect->gameObject()->AddComponent<Image>();
                ring->sprite = Sprite::Circle();
                ring->raycastTarget = false;
                pointer->images = {ring};
            }};
}

// A row of icons above an item.
Template IconsTemplate() {
    return {"MapLevelIconsView", [](GameObject& root) {
                Scene& scene = *Scene::Current();
                // The row's lower left corner sits 8 units above the item's upper left one, so it
                // takes heights 8 to 64 over the item. With the item centred in the strip its top
                // is at 60 + 64 = 124, just within the strip's half height of 130; larger icons
                // would be clipped.
                root.AddComponent<RectTransform>()->Place({0, 1}, {0, 0}, {0, 8}, {L::Item, L::IconSize});
                auto* view = root.AddComponent<MapLevelIconsView>();
                RectTransform* container = UiKit::Stretch(scene, &root.transform(), "Icons");
                auto* row = container->gameObject()->AddComponent<HorizontalLayoutGroup>();
                row->childAlignment = TextAnchor::MiddleCenter;
                // Without forced expansion the icons stay together in the middle instead of
                // spreading over the item's width.
                row->childForceExpandWidth = row->childForceExpandHeight = false;
                row->spacing = 8;
                container->SetSizeDelta({0, 0});
                view->container = container;
            }};
}

MapViewHorizontal* Map(Scene& scene, Transform& window) {
    Image* strip = UiKit::Shape(scene, &window, "Map", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80},
                                {1080, L::MapHeight}, {1, 1, 1, 0.35f}, 0);
    strip->raycastTarget = false;
    // Clips a row wider than the strip: six items take 6 x 120 + 5 x 60 = 1020 units and fit in
    // 1080, seven take 1200.
    strip->gameObject()->AddComponent<Mask>();
    auto* map = strip->gameObject()->AddComponent<MapViewHorizontal>();
    // Zero wide and centred: the items run to the right of its pivot until the map centres them.
    RectTransform* items =
        UiKit::Rect(scene, &strip->transform(), "Items", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, L::Item});
    auto* layout = items->gameObject()->AddComponent<HorizontalLayoutGroupHandler>();
    layout->childAlignment = TextAnchor::MiddleLeft;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    // Items repeat every 180 units, 120 of circle and 60 of connector.
    layout->spacing = L::ItemGap;
    map->itemsContainer = items;
    map->horizontalLayoutGroupHandler = layout;
    map->mapLevelItemPrefab = ItemTemplate();
    map->mapCurrentLevelPointerPrefab = PointerTemplate();
    map->mapLevelIconsViewPrefab = IconsTemplate();
    return map;
}

} // namespace

MainMenu* BuildMainMenu(Scene& scene, Transform& content, int currentLevel) {
    Scene::BuildScope build(scene);
    RectTransform* windowRect = UiKit::Stretch(scene, &content, "MainMenu");
    GameObject* window = windowRect->gameObject();
    window->AddComponent<CanvasGroup>();
    auto* menu = window->AddComponent<MainMenu>();
    menu->animTime = HudLayout::WindowAnimTime;
    menu->closeOnStart = true;
    // A screen of its own before play: it covers the scene.
    window->AddComponent<Image>()->color = {0.98f, 0.86f, 0.91f, 1};

    // Spans 290 to 430 above the middle, clear of the map strip, which spans -50 to 210.
    RectTransform* caption = UiKit::Rect(scene, &window->transform(), "LevelText", {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0, 360}, {900, 140});
    menu->levelText = UiKit::Caption(caption, Texts::Format("game_level", std::to_string(currentLevel)), 96,
                                     UiKit::Ink, TextAnchor::MiddleCenter, /*bold=*/true);
    menu->MapView = Map(scene, window->transform());
    // Comes after Map has set the container, the layout and the three templates, which the map
    // view needs to fill its row.
    menu->MapView->Initialize(currentLevel, 0);
    // Hangs from the bottom edge, its lower side 360 units up, so on a taller canvas it keeps its
    // distance from the edge, not from the map.
    menu->tapToPlayButton = UiKit::TextButton(scene, &window->transform(), "TapToPlayButton", "tap_to_play",
                                              UiKit::Green, {0.5f, 0}, {0.5f, 0}, {0, 360}, {620, 170}, 72);
    // Uses the HUD's own offsets, size and glyph size, so the button stays in the same corner spot
    // when the HUD takes over; change both together.
    menu->settingsButton =
        UiKit::Button(scene, &window->transform(), "SettingsButton", "⚙", UiKit::Blue, {1, 1}, {1, 1},
                      {-HudLayout::Margin, -HudLayout::Top}, HudLayout::Settings, 84);
    return menu;
}
