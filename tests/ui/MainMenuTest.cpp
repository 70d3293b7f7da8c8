// The main menu in a scene of its own: the game's services, the canvas with the HUD, and the menu.
#include "ui/windows/MainMenu.h"
#include "../TestState.h"
#include "../e2e/ScreenProbe.h"
#include "ui/windows/SettingsWindow.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameScene.h"
#include "scene/HudBuilder.h"
#include "scene/MainMenuBuilder.h"
#include "scene/UiKit.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/LayoutGroupHandlers.h"
#include "ui/widgets/MapView.h"
#include "ui/widgets/UI.h"
#include "ui/windows/HUD.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Puts the HUD, the settings window and the menu into one scene, because opening one window closes
// another and the tests watch that happen.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Instances and the static window event outlive a scene, so each test starts from a clean
        // process state and leaves one behind.
        ResetProcessState();
        scene = std::make_unique<Scene>();
        BuildGameScene(*scene);
        BuildHud(*scene);
        {
            // UI::Instance is used from here on, so the scene and HUD builders must have run
            // first. closeOnStart is set within the scope, before the window starts.
            Scene::BuildScope build(*scene);
            RectTransform* rt = UiKit::Stretch(*scene, &UI::Instance->Content->transform(), "SettingsWindow");
            rt->gameObject()->AddComponent<CanvasGroup>();
            settings = rt->gameObject()->AddComponent<SettingsWindow>();
            settings->closeOnStart = true;
        }
        menu = BuildMainMenu(*scene, UI::Instance->Content->transform(), 3);
        map = menu->MapView;
        Frames(2);
    }
    void TearDown() override {
        // The scene goes first, so its objects are torn down while the process state they may use
        // is still in place.
        scene.reset();
        ResetProcessState();
    }
    void Frames(int n) { play::Frames(*scene, n); }
    static glm::vec2 Centre(const RectTransform& rt) { return play::Centre(rt); }
    void Press(const HyperCasualButton& b) { play::Press(*scene, play::Centre(b)); }
    void Release(const HyperCasualButton& b) { play::Release(*scene, play::Centre(b)); }
    // The item labels in strip order, so one comparison checks the count, the order and the levels
    // together.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (MapLevelItem* item : map->items)
            out.push_back(item->Text());
        return out;
    }

    std::unique_ptr<Scene> scene;
    MainMenu* menu = nullptr;
    MapView* map = nullptr;
    SettingsWindow* settings = nullptr;
};

// What the strip should show for a level: first is level - 4 but not below 1, and finished is
// level - first. Level 10 gives 6 and 4; level 3 gives 1 and 2.
struct StripCase {
    int level;
    int first;    // the first item's level
    int finished; // how many finished items lead
};

TEST_F(MainMenuTest, MapShowsUpToFourFinishedLevelsTheCurrentOneAndEightComingCentred) {
    const std::vector<StripCase> cases = {{1, 1, 0}, {3, 1, 2}, {10, 6, 4}};
    menu->OpenNow();
    for (const StripCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        map->Initialize(c.level, 2);
        // The strip is centred only after its items have been laid out, which takes frames;
        // isContentUpdatePending is checked below to see that this has happened.
        Frames(2);
        std::vector<std::string> expected;
        // Eight levels follow the current one, so level 1 gives nine items, 1 to 9, and level 10
        // gives thirteen, 6 to 18.
        for (int l = c.first; l <= c.level + 8; ++l)
            expected.push_back(std::to_string(l));
        ASSERT_EQ(Texts(), expected);
        for (size_t i = 0; i < map->items.size(); ++i) {
            MapLevelItem& item = *map->items[i];
            const int n = static_cast<int>(i);
            const glm::vec4 bg = n < c.finished    ? item.finishedColor
                                 : n == c.finished ? item.currentColor
                                                   : item.unfinishedColor;
            // An item's line leads to the next item, so it is active only when the item itself is
            // finished; the current level's line is still inactive. The last item has no successor
            // and hides its line.
            const glm::vec4 line =
                n < c.finished ? MapLevelItem::ActiveLineColor : MapLevelItem::InactiveLineColor;
            EXPECT_EQ(item.Color(), bg) << "item " << i;
            EXPECT_EQ(item.line->color, line) << "item " << i;
            EXPECT_EQ(item.line->gameObject()->ActiveSelf(), i + 1 < map->items.size()) << "item " << i;
        }
        ASSERT_EQ(map->CurrentLevelItem, map->GetLevelItem(c.level));
        ASSERT_NE(map->mapCurrentLevelPointer, nullptr);
        EXPECT_EQ(map->mapCurrentLevelPointer->transform().Parent(), &map->CurrentLevelItem->transform());
        // The pointer takes the colour of the item it hangs on.
        EXPECT_EQ(map->mapCurrentLevelPointer->images[0]->color, map->CurrentLevelItem->currentColor);
        EXPECT_FALSE(map->isContentUpdatePending);
        const RectTransform& strip = *map->gameObject()->GetComponent<RectTransform>();
        EXPECT_NEAR(Centre(*map->CurrentLevelItem->bg->rectTransform()).x, Centre(strip).x, 1.f)
            << "the current level sits in the middle of the strip";
    }
    // The loop initialized the map three times, so a pointer made anew for each level and left
    // behind would show up here.
    EXPECT_EQ(scene->FindObjectsOfType<MapCurrentLevelPointer>().size(), 1u) << "one pointer, reused";
    // The map last showed levels 6 to 18, so 42 has no item and the lookup gives null.
    EXPECT_EQ(map->GetLevelItem(42), nullptr);
}

// The vertical strip, on the menu's own item templates: a column that centres the current level.
TEST_F(MainMenuTest, TheVerticalMapCentresTheCurrentLevelInItsColumn) {
    MapViewVertical* column = nullptr;
    {
        Scene::BuildScope build(*scene);
        RectTransform* strip = UiKit::Rect(*scene, &menu->transform(), "Column", {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {-300, 0}, {200, 1400});
        column = strip->gameObject()->AddComponent<MapViewVertical>();
        // Zero high and centred: the items run down from its pivot until the map centres them.
        RectTransform* items = UiKit::Rect(*scene, &strip->transform(), "Items", {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0, 0}, {MainMenuLayout::Item, 0});
        auto* layout = items->gameObject()->AddComponent<VerticalLayoutGroupHandler>();
        layout->childAlignment = TextAnchor::UpperCenter;
        // Without forced expansion the items keep their own size and the fixed gap, and do not
        // spread over the container.
        layout->childForceExpandWidth = layout->childForceExpandHeight = false;
        layout->spacing = MainMenuLayout::ItemGap;
        column->itemsContainer = items;
        column->verticalLayoutGroupHandler = layout;
        // The column borrows the templates of the menu's own map, so the two differ only in their
        // layout direction.
        column->mapLevelItemPrefab = map->mapLevelItemPrefab;
        column->mapCurrentLevelPointerPrefab = map->mapCurrentLevelPointerPrefab;
        column->mapLevelIconsViewPrefab = map->mapLevelIconsViewPrefab;
    }
    menu->OpenNow();
    // Level 1 has no earlier level to show above it, while level 10 does, so the column has to be
    // shifted by different amounts to centre them.
    for (int level : {1, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        column->Initialize(level, 0);
        Frames(2);
        EXPECT_FALSE(column->isContentUpdatePending);
        ASSERT_NE(column->CurrentLevelItem, nullptr);
        const RectTransform& strip = *column->gameObject()->GetComponent<RectTransform>();
        const glm::vec2 current = Centre(*column->CurrentLevelItem->bg->rectTransform());
        EXPECT_NEAR(current.y, Centre(strip).y, 1.f) << "the current level in the middle of the column";
        EXPECT_NEAR(current.x, Centre(strip).x, 1.f);
        // Screen y grows upwards, so a smaller y is further down.
        const glm::vec2 next = Centre(*column->GetLevelItem(level + 1)->bg->rectTransform());
        EXPECT_LT(next.y, current.y) << "the coming levels below";
    }
}

TEST_F(MainMenuTest, IconRowsAttachToALevelItemAndAMissingLevelOnlyWarns) {
    const Sprite chest = Sprite::Named("chest", {64, 64});
    map->AddIconsTo(5, {chest, chest});
    MapLevelItem* item = map->GetLevelItem(5);
    ASSERT_NE(item->IconsView, nullptr);
    ASSERT_EQ(item->IconsView->icons.size(), 2u);
    // Icons are named by their index from zero, so the second is Icon1.
    EXPECT_EQ(item->IconsView->icons[1]->gameObject()->Name(), "Icon1");
    EXPECT_EQ(item->IconsView->icons[0]->sprite, chest);
    // The icons are decoration and must not catch presses meant for what lies under them.
    EXPECT_FALSE(item->IconsView->icons[0]->raycastTarget);
    EXPECT_EQ(item->IconsView->icons[0]->rectTransform()->SizeDelta(), glm::vec2(MainMenuLayout::IconSize));

    // Watches the first row through a Ref, since AddIconsTo destroys it. The frame after the call
    // lets that destruction finish before the Ref is read.
    Ref<MapLevelIconsView> first = item->IconsView;
    map->AddIconsTo(5, {}); // a new row replaces the old; with no icons it hides
    Frames(1);
    EXPECT_FALSE(first.Get());
    EXPECT_FALSE(item->IconsView->container->gameObject()->ActiveSelf());

    // The log keeps a running total, so the warnings so far are noted and only the difference is
    // checked.
    const int64_t warnings = Log::Count(LogLevel::Warning);
    map->AddIconsTo(99, {chest});
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
    // This reads the newest line, so nothing else may log between the call and this check.
    EXPECT_EQ(Log::Lines().back().text, "Map.AddIconsTo(99, 1 icons): NO item with such level.");
}

TEST_F(MainMenuTest, TapToPlayOnThePressOpensTheHudAndSettingsOpensOncePerOpening) {
    ASSERT_FALSE(menu->IsOpen()) << "closed at start: the game opens in the HUD";
    ASSERT_TRUE(HUD::Instance->IsOpen());
    int settingsOpened = 0;
    // The event is shared by all windows and also fires for the menu and the HUD; the comparison
    // adds 1 for the settings window and 0 for the others.
    auto counter = UIWindow::OnOpen.Subscribe([&](UIWindow* w) { settingsOpened += w == settings; });

    menu->OpenAnimated();
    Frames(30);
    EXPECT_FALSE(HUD::Instance->IsOpen()) << "one window at a time";
    // Settings gets a full click, press and release, unlike the play button below, which is
    // checked while still held.
    Press(*menu->settingsButton);
    Release(*menu->settingsButton);
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_FALSE(menu->IsOpen()) << "the settings window closes the menu";
    menu->OpenNow(); // back to the menu: it signs its buttons up again
    Press(*menu->settingsButton);
    Release(*menu->settingsButton);
    // A count of 1 would mean that the button went dead after the menu's first opening.
    EXPECT_EQ(settingsOpened, 2) << "each opening of the menu signs the button up again";

    menu->OpenNow();
    Press(*menu->tapToPlayButton);
    EXPECT_TRUE(HUD::Instance->IsOpen()) << "on the press, before any release";
    EXPECT_FALSE(menu->IsOpen());
    // Ends the held press, so that the next one below is a new press and not the same one going
    // on.
    Release(*menu->tapToPlayButton);
    Frames(30);

    menu->OpenNow();
    // The play button must work on a later opening too, not just the first.
    Press(*menu->tapToPlayButton);
    EXPECT_TRUE(HUD::Instance->IsOpen());
}

} // namespace
