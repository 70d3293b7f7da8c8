/*
 * Builds the window objects in code and wires their buttons, texts and images into the fields of
 * the window components. The HUD leads to the two parents used: its own parent, the window area,
 * and the canvas above it, which must carry a UI component. Siblings draw in order, so the order
 * of the build calls is the stacking order: windows in the window area first, then the tutorial
 * overlay and popup directly on the canvas. The data supplies the needle's zones, the
 * leaderboard's numbers and the tutorial's cut-outs, while other sizes and texts are fixed here.
 */
#include "scene/WindowsBuilder.h"
#include "scene/MainMenuBuilder.h"

#include "core/LevelController.h"
#include "core/VelorinManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "scene/UiKit.h"
#include "scene/WindowsData.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/InvertedMaskUI.h"
#include "ui/widgets/SettingsCasualButton.h"
#include "ui/widgets/UI.h"
#include "ui/windows/CompletedWindow.h"
#include "ui/windows/FakeLeaderboard.h"
#include "ui/windows/GameOverWindow.h"
#include "ui/windows/HUD.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/SettingsWindow.h"
#include "ui/windows/TapOnTimeView.h"
#include "ui/windows/TutorialPopupWindow.h"
#include "ui/windows/TutorialView.h"
#include "ui/windows/TutorialWindow.h"
#include "util/Utilities.h"

#include <algorithm>

#include <string>

namespace {

// Shared by Window and the tutorial popup, which is put together by hand, so that their animations
// take the same time.
constexpr float AnimTime = 0.3f;
// Used by both the plain cover and the covers around the holes, so the screen is dimmed equally
// with or without a cut-out.
constexpr glm::vec4 Cover{0.08f, 0.06f, 0.14f, 0.72f};
constexpr glm::vec2 Centre{0.5f, 0.5f};

// A closed window stretched over the window area, with its own group for fading.
template <class W> W* Window(Scene& scene, Transform* content, const char* name) {
    RectTransform* rt = UiKit::Stretch(scene, content, name);
    rt->gameObject()->AddComponent<CanvasGroup>();
    W* w = rt->gameObject()->AddComponent<W>();
    w->animTime = AnimTime;
    // The object is built active and open; this flag has the window close itself at start, so
    // nothing here needs to hide it.
    w->closeOnStart = true;
    return w;
}

// Position is the offset of the card's centre from the parent's centre, so the default puts it in
// the middle.
Image* Card(Scene& scene, Transform* parent, const char* name, glm::vec2 size, glm::vec2 position = {0, 0}) {
    return UiKit::Shape(scene, parent, name, Centre, Centre, position, size, UiKit::Card, 60);
}

// y is the title's top edge below the card's top, so it is negative: -50 with the fixed height of
// 120 fills -50 to -170, whatever the card's height.
void Title(Scene& scene, Transform* card, const std::string& text, float y, float size = 84) {
    RectTransform* rt = UiKit::Rect(scene, card, "Title", {0.5f, 1}, {0.5f, 1}, {0, y}, {760, 120});
    UiKit::Caption(rt, text, size, UiKit::Ink, TextAnchor::MiddleCenter, /*bold=*/true);
}

// ---- settings ----

SettingsCasualButton* ToggleButton(Scene& scene, Transform* card, const char* name, const std::string& label,
                                   float y) {
    // The background image is at once the button's touch area, its base rectangle and the one
    // entry in its image list. Icon and label are its children, so they move with it.
    Image* image = UiKit::Shape(scene, card, name, Centre, Centre, {0, y}, {600, 150}, UiKit::Blue, 45);
    auto* button = image->gameObject()->AddComponent<SettingsCasualButton>();
    button->baseRect = image->rectTransform();
    button->images = {image};
    // Measured from the button's left edge: the icon fills 40 to 130 and the label 150 to 570 of
    // the 600 units, so a wider icon needs the label moved too.
    Text* caption = UiKit::Caption(
        UiKit::Rect(scene, &image->transform(), "Label", {0, 0.5f}, {0, 0.5f}, {150, 0}, {420, 120}), label,
        60, UiKit::White, TextAnchor::MiddleLeft, /*bold=*/true);
    button->Text = caption;
    button->texts = {caption};
    Image* icon = UiKit::Shape(scene, &image->transform(), "Icon", {0, 0.5f}, {0, 0.5f}, {40, 0}, {90, 90},
                               UiKit::White, 0);
    // The icon lies over the button's own image; without this it could take the touch meant for
    // the button.
    icon->raycastTarget = false;
    button->IconField = icon;
    return button;
}

void BuildSettings(Scene& scene, Transform* content) {
    auto* w = Window<SettingsWindow>(scene, content, "SettingsWindow");
    // Positions below are offsets from the card's centre. The three upper buttons stand 170 apart
    // at a height of 150, which leaves 20 between them; Close ends at -410, 70 above the card's
    // lower edge at -480.
    Transform* card = &Card(scene, &w->transform(), "Card", {760, 960})->transform();
    Title(scene, card, "Settings", -50);
    w->soundsButton = ToggleButton(scene, card, "SoundsButton", "Sound", 200);
    w->soundsOn = Sprite::Named("Check");
    w->soundsOff = Sprite::Named("Cross");
    w->vibroButton = ToggleButton(scene, card, "VibroButton", "Vibration", 30);
    w->vibroOn = Sprite::Named("Check");
    w->vibroOff = Sprite::Named("Cross");
    w->tutorialButton = UiKit::Button(scene, card, "TutorialButton", "How to play", UiKit::Green, Centre,
                                      Centre, {0, -140}, {600, 150}, 60);
    w->closeButton = UiKit::Button(scene, card, "CloseButton", "Close", UiKit::Muted, Centre, Centre,
                                   {0, -340}, {420, 140}, 60);
}

// ---- loading ----

void BuildLoading(Scene& scene, Transform* content) {
    auto* w = Window<LoadingWindow>(scene, content, "LoadingWindow");
    // The image sits on the window's own object, so it fills the stretched window and fades with
    // its group. Alpha 1 is needed for it to hide what is behind.
    auto* bg = w->gameObject()->AddComponent<Image>(); // covers the scene until the SDK is ready
    bg->color = {0.98f, 0.86f, 0.91f, 1};
    RectTransform* title = UiKit::Rect(scene, &w->transform(), "Title", Centre, Centre, {0, 260}, {900, 200});
    UiKit::Caption(title, "JellyLine", 140, UiKit::Ink, TextAnchor::MiddleCenter, /*bold=*/true);
    RectTransform* spinner =
        UiKit::Rect(scene, &w->transform(), "Loader", Centre, Centre, {0, -80}, {200, 200});
    // A radial fill of 0.75 draws 270 of the ring's 360 degrees. The loader gets only this
    // rectangle, so the title beside it stays still.
    auto* arc = spinner->gameObject()->AddComponent<Image>();
    arc->sprite = Sprite::Named("Ring");
    arc->color = UiKit::Blue;
    arc->type = ImageType::Filled;
    arc->fillMethod = FillMethod::Radial360;
    arc->fillAmount = 0.75f; // an open ring shows that it turns
    w->loader.rectTransform = spinner;
}

// ---- game over ----

void BuildGameOver(Scene& scene, Transform* content) {
    auto* w = Window<GameOverWindow>(scene, content, "GameOverWindow");
    // The card's lower edge is at -320. Continue spans 65 to -85 and Next -130 to -270, so 50
    // units remain below.
    Transform* card = &Card(scene, &w->transform(), "Card", {760, 640})->transform();
    Title(scene, card, "Game over", -60);
    w->continueButton = UiKit::Button(scene, card, "ContinueButton", "Continue", UiKit::Green, Centre, Centre,
                                      {0, -10}, {560, 150}, 60);
    w->nextButton = UiKit::Button(scene, card, "NextButton", "Next", UiKit::Blue, Centre, Centre, {0, -200},
                                  {420, 140}, 60);
}

// ---- completed ----

FakeLeaderboardItem* LeaderboardRow(Scene& scene, Transform* parent, const char* name, glm::vec2 position,
                                    glm::vec4 color) {
    // The row hangs from its parent's top edge, so position.y is the row's top. The visible plate
    // is a child 100 high in a row of 110, which leaves 5 units above and below it.
    RectTransform* row = UiKit::Rect(scene, parent, name, {0.5f, 1}, {0.5f, 1}, position, {760, 110});
    auto* item = row->gameObject()->AddComponent<FakeLeaderboardItem>();
    Image* bg =
        UiKit::Shape(scene, &row->transform(), "Content", Centre, Centre, {0, 0}, {760, 100}, color, 30);
    // Plate and icon let touches through to what lies behind them, which for list rows is the
    // viewport that holds the ScrollRect.
    bg->raycastTarget = false;
    item->content = bg->gameObject();
    Transform* t = &bg->transform();
    item->RankCounter = bg->gameObject()->AddComponent<Counter>();
    // Columns from the plate's left edge: rank 20 to 190, icon 200 to 270, name 300 to 740, within
    // a width of 760.
    item->RankCounter->label =
        UiKit::Caption(UiKit::Rect(scene, t, "Rank", {0, 0.5f}, {0, 0.5f}, {20, 0}, {170, 90}), "0", 52,
                       UiKit::Ink, TextAnchor::MiddleCenter, /*bold=*/true);
    item->icon = UiKit::Shape(scene, t, "Icon", {0, 0.5f}, {0, 0.5f}, {200, 0}, {70, 70}, UiKit::Blue, -1);
    item->icon->raycastTarget = false;
    item->username = UiKit::Caption(UiKit::Rect(scene, t, "Name", {0, 0.5f}, {0, 0.5f}, {300, 0}, {440, 90}),
                                    "", 52, UiKit::Ink, TextAnchor::MiddleLeft);
    return item;
}

FakeLeaderboard* BuildLeaderboard(Scene& scene, Transform* group, const WindowsData& data) {
    Image* card = Card(scene, group, "Leaderboard", {840, 900});
    auto* lb = card->gameObject()->AddComponent<FakeLeaderboard>();
    Title(scene, &card->transform(), "Leaderboard", -30, 72);

    // The viewport's image is both the list's background and the shape its Mask clips to, so the
    // Mask needs it. The list must be a child of the viewport to be clipped; the player's floating
    // row is built under the card instead and stays whole.
    RectTransform* viewport =
        UiKit::Rect(scene, &card->transform(), "Viewport", Centre, Centre, {0, -50}, {780, 660});
    viewport->gameObject()->AddComponent<Image>()->color = UiKit::Track;
    viewport->gameObject()->AddComponent<Mask>();
    // Rows and RowStep also set the content's height: 11 * 120 = 1320, twice the viewport's 660,
    // so half of the list is off screen at a time. Change them here rather than in the loop, or
    // the scroll range no longer fits the rows.
    constexpr int Rows = 11;
    constexpr float RowStep = 120;
    RectTransform* list = UiKit::Rect(scene, &viewport->transform(), "Rows", {0.5f, 1}, {0.5f, 1}, {0, 0},
                                      {780, Rows * RowStep});
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->content = list;
    scroll->viewport = viewport;
    // Tops run from -10 for row 0 to -1210 for row 10, whose height of 110 ends it at -1320,
    // exactly the end of the content. The items are stored from top to bottom.
    for (int i = 0; i < Rows; ++i)
        lb->items.push_back(LeaderboardRow(scene, &list->transform(), ("Row" + std::to_string(i)).c_str(),
                                           {0, -10 - i * RowStep}, UiKit::White));
    // The floating copy of the player's row, over the middle of the list.
    RectTransform* front =
        UiKit::Rect(scene, &card->transform(), "FrontPlayer", Centre, Centre, {0, 0}, {760, 110});
    lb->frontPlayerItem = LeaderboardRow(scene, &front->transform(), "Row", {0, 55}, UiKit::Gold);
    lb->scrollRect = scroll;

    // A reference, so the lines below write into the component's own data and not into a copy.
    LeaderBoardData& d = lb->data;
    d.playerName = data.playerName;
    d.usernamesText.clear();
    // Joins the names with a line break between them and none at the end: Mia and Noah become two
    // lines. A name that itself holds a line break would therefore count as two.
    for (size_t i = 0; i < data.usernames.size(); ++i)
        d.usernamesText += (i ? "\n" : "") + data.usernames[i];
    d.countries = {Sprite::Circle(), Sprite::Named("Star"), Sprite::Named("Heart"), Sprite::Named("Diamond")};
    d.rankUpSprite = Sprite::Named("ArrowUp");
    d.rankDownSprite = Sprite::Named("Triangle");
    d.rankUpColor = UiKit::Green;
    d.rankDownColor = UiKit::Alert;
    d.rankCounterAnimationDuration = data.leaderboardDuration;
    // The upper bound is excluded, as the reader of the data demands low < high: 500 and 1000 mean
    // ranks 500 to 999.
    d.minInitialRankPosition = data.initialRank.x;
    d.maxInitialRankPosition = data.initialRank.y;
    d.rankDecrement = data.rankDecrement;
    return lb;
}

TapOnTimeView* BuildNeedle(Scene& scene, Transform* group, const WindowsData& data) {
    RectTransform* arc = UiKit::Rect(scene, group, "TapOnTime", Centre, Centre, {0, 200}, {900, 400});
    auto* view = arc->gameObject()->AddComponent<TapOnTimeView>();
    // The arc's ends, 760 units apart. The same 760 turns a zone's share of [0, 1] into a pill
    // width below, so the two must change together.
    const glm::vec3 a{-380, -120, 0}, b{380, -120, 0};
    // Start, stop and height must be set before the loop over the zones, because it already asks
    // the view for points on the arc.
    view->arcStart =
        &UiKit::Rect(scene, &arc->transform(), "ArcStart", Centre, Centre, a, {1, 1})->transform();
    view->arcStop = &UiKit::Rect(scene, &arc->transform(), "ArcStop", Centre, Centre, b, {1, 1})->transform();
    view->speed = data.needleSpeed;
    view->arcHeight = data.arcHeight;
    view->rotationOffset = data.rotationOffset;
    // One pill per zone along the arc, coloured by how much it pays.
    for (const ZoneData& z : data.zones) {
        view->multipliers.push_back({z.range, z.multiplier});
        // The pill is centred on the zone: a range of 0.35 to 0.65 gives 0.5, the middle of the
        // arc.
        const float mid = (z.range.x + z.range.y) * 0.5f;
        const glm::vec3 p = view->GetArcWorldPosition(mid) + glm::vec3(0, -90, 0);
        // A zone of 0.35 to 0.65 gets 0.3 * 760 = 228 units, drawn 220 wide to leave a gap of 8.
        // Zones narrower than about 0.12 are held at 90 so that the label has room, which also
        // covers a zone of zero width.
        const float width = std::max(90.f, (z.range.y - z.range.x) * 760);
        // Tested from the highest down, so the first match wins: the default multipliers 2, 3, 5,
        // 3, 2 come out pink, gold, green, gold, pink.
        const glm::vec4 color = z.multiplier >= 5   ? UiKit::Green
                                : z.multiplier >= 3 ? UiKit::Gold
                                                    : UiKit::Pink;
        Image* pill = UiKit::Shape(scene, &arc->transform(), "Zone", Centre, Centre, glm::vec2(p),
                                   {width - 8, 80}, color, 30);
        pill->raycastTarget = false;
        UiKit::Caption(scene, &pill->transform(), "Label",
                       Utilities::Format("x{0}", std::to_string(z.multiplier)), 48, UiKit::White,
                       TextAnchor::MiddleCenter, /*bold=*/true);
    }
    // The pivot is the bottom middle, so the needle stands with its foot on the arc's start and
    // would turn about that foot.
    Image* needle = UiKit::Shape(scene, &arc->transform(), "Arrow", Centre, {0.5f, 0}, glm::vec2(a),
                                 {60, 110}, UiKit::Ink, 0);
    needle->sprite = Sprite::Named("Triangle");
    needle->raycastTarget = false;
    view->arrow = needle;
    return view;
}

void BuildCompleted(Scene& scene, Transform* content, const WindowsData& data) {
    auto* w = Window<CompletedWindow>(scene, content, "CompletedWindow");
    RectTransform* rewardGroup = UiKit::Stretch(scene, &w->transform(), "RewardGroup");
    RectTransform* boardGroup = UiKit::Stretch(scene, &w->transform(), "LeaderboardGroup");
    // The order counts for code that goes by index: the reward is group 0, the leaderboard group
    // 1. Each has its own CanvasGroup, so one can be shown while the other is hidden.
    w->groups = {rewardGroup->gameObject()->AddComponent<CanvasGroup>(),
                 boardGroup->gameObject()->AddComponent<CanvasGroup>()};

    Transform* card = &Card(scene, &rewardGroup->transform(), "Card", {940, 1180})->transform();
    RectTransform* title = UiKit::Rect(scene, card, "Level", {0.5f, 1}, {0.5f, 1}, {0, -50}, {860, 130});
    w->levelText = UiKit::Caption(title, "Level complete!", 88, UiKit::Ink, TextAnchor::MiddleCenter, true);
    // The needle view is a child of the reward card, so it appears and fades with the reward
    // group.
    w->tapOnTimeView = BuildNeedle(scene, card, data);

    RectTransform* reward = UiKit::Rect(scene, card, "Reward", Centre, Centre, {0, -90}, {600, 130});
    auto* view = reward->gameObject()->AddComponent<CurrencyView>();
    view->textField = UiKit::Caption(
        UiKit::Rect(scene, &reward->transform(), "Amount", Centre, {0, 0.5f}, {-150, 0}, {420, 120}), "+0",
        96, UiKit::Ink, TextAnchor::MiddleLeft, /*bold=*/true);
    // The coin spans -275 to -165 and the amount starts at -150, growing to the right from its
    // left pivot, so a longer number does not run into the coin.
    view->image = UiKit::Shape(scene, &reward->transform(), "Coin", Centre, Centre, {-220, 0}, {110, 110},
                               UiKit::Gold, -1);
    view->image->sprite = Sprite::Named("Coin");
    view->image->raycastTarget = false;
    // Taken from the window's own constant, so that the counting number and the window's countdown
    // cannot drift apart.
    view->AnimationTime = CompletedWindow::CountDownTime;
    w->rewardView = view;

    w->multiRewardButton = UiKit::Button(scene, card, "ClaimButton", "Claim x2", UiKit::Green, Centre, Centre,
                                         {0, -290}, {640, 170}, 72);
    w->nextButton = UiKit::Button(scene, card, "NextButton", "Next", UiKit::Muted, Centre, Centre, {0, -470},
                                  {400, 130}, 56);
    w->FakeLeaderboard = BuildLeaderboard(scene, &boardGroup->transform(), data);
}

// ---- tutorial ----

// A cut-out: the mask's rounded shape stencils a hole into its full-screen inverted cover image.
RectTransform* Hole(Scene& scene, Transform* cover, const char* name, const MaskRectData& rect,
                    glm::vec2 anchor = Centre) {
    // The pivot is always the centre, so rect.position is the hole's centre measured from the
    // given anchor.
    Image* shape =
        UiKit::Shape(scene, cover, name, anchor, Centre, rect.position, rect.size, UiKit::White, 40);
    shape->raycastTarget = false;
    // The shape must stay an active graphic to write the stencil; this only keeps its white from
    // being drawn. The cover has to be its child, since a Mask acts on its descendants alone.
    shape->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // Twice the canvas each way from wherever the hole is: the whole screen on any phone.
    RectTransform* fill =
        UiKit::Rect(scene, &shape->transform(), "Cover", Centre, Centre, {0, 0}, {1080 * 4, 1920 * 4});
    auto* image = fill->gameObject()->AddComponent<InvertedMaskUI>();
    image->color = Cover;
    // The shape is returned and not the cover: moving it moves the hole, and the cover goes along
    // as its child.
    return shape->rectTransform();
}

Transform* HintObject(Scene& scene, Transform* parent, const char* name) {
    RectTransform* rt = UiKit::Rect(scene, parent, name, Centre, Centre, {0, 0}, {10, 10});
    // Hints start invisible but active. The small rectangle only gives the hint an origin at the
    // screen's centre; its children may reach beyond it.
    rt->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    return &rt->transform();
}

Transform* Finger(Scene& scene, Transform* view) {
    // The fingertip is the image's top-left corner, at the view's origin.
    Image* hand =
        UiKit::Shape(scene, view, "Finger", Centre, {0.3f, 0.95f}, {0, 0}, {170, 170}, UiKit::Gold, 0);
    hand->sprite = Sprite::Named("Hand");
    hand->raycastTarget = false;
    return &hand->transform();
}

// Holes and plain cover share one parent whose CanvasGroup fades them together. The back button's
// hole is made only if the HUD has that button with a base rectangle; otherwise its mask stays
// unset. That hole adds 40 to the button's size, 20 on each side, and reads SizeDelta as the real
// size, which holds only while the button's anchors coincide in one point.
void BuildTutorial(Scene& scene, Transform* canvas, const HUD& hud, const WindowsData& data) {
    RectTransform* root = UiKit::Stretch(scene, canvas, "TutorialWindow");
    auto* tw = root->gameObject()->AddComponent<TutorialWindow>();
    // Inactive objects are searched too, so a level that is not switched on yet still gets its
    // overlay. With no controller the overlay is built but not linked to one.
    if (auto* controller = scene.FindObjectOfType<LevelController>(/*includeInactive=*/true))
        controller->tutorialOverlay = tw;

    RectTransform* cover = UiKit::Stretch(scene, &root->transform(), "Cover");
    tw->coverCanvasGroup = cover->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* plain = UiKit::Stretch(scene, &cover->transform(), "Plain");
    plain->gameObject()->AddComponent<Image>()->color = Cover;
    tw->plainCover = plain;
    tw->tubesMachineMask = Hole(scene, &cover->transform(), "TubesMachineMask", data.tubesMachineMask);
    tw->containerMask = Hole(scene, &cover->transform(), "ContainerMask", data.containerMask);
    tw->sellAreaMask = Hole(scene, &cover->transform(), "SellAreaMask", data.sellAreaMask);
    // Over the HUD's back button, anchored to the same corner as the button so it follows the button
    // on screens of any height.
    if (const RectTransform* back = hud.backButton ? hud.backButton->baseRect : nullptr)
        tw->backButtonMask =
            Hole(scene, &cover->transform(), "BackButtonMask",
                 {back->AnchoredPosition(), back->SizeDelta() + glm::vec2(40)}, back->AnchorMin());

    Transform* tap = HintObject(scene, &root->transform(), "TapHint");
    auto* tapView = tap->gameObject()->AddComponent<TutorialViewTap>();
    Image* splash = UiKit::Shape(scene, tap, "Splash", Centre, Centre, {0, 0}, {150, 150}, UiKit::White, -1);
    splash->sprite = Sprite::Named("Ring");
    splash->raycastTarget = false;
    tapView->clickSplash = splash->rectTransform();
    tapView->finger = Finger(scene, tap);
    tapView->duration = 0.5f;
    tw->tutorialViewTap = tapView;

    Transform* cut = HintObject(scene, &root->transform(), "CutHint");
    auto* cutView = cut->gameObject()->AddComponent<TutorialViewCut>();
    // Each point becomes a 1 x 1 marker, kept in the data's order, which is the path's order.
    // Positions count from the centre of the hint, the same origin the finger uses.
    for (size_t i = 0; i < data.cut.size(); ++i)
        cutView->points.push_back(&UiKit::Rect(scene, cut, ("Point" + std::to_string(i)).c_str(), Centre,
                                               Centre, data.cut[i], {1, 1})
                                       ->transform());
    cutView->finger = Finger(scene, cut);
    tw->tutorialViewCut = cutView;

    RectTransform* speedUp =
        UiKit::Rect(scene, &root->transform(), "SpeedUpText", Centre, Centre, {0, 520}, {960, 160});
    tw->speedUpText =
        UiKit::Caption(speedUp, data.speedUpText, 88, UiKit::White, TextAnchor::MiddleCenter, true);
}

void BuildTutorialPopup(Scene& scene, Transform* canvas) {
    RectTransform* root = UiKit::Stretch(scene, canvas, "TutorialPopupWindow");
    // Group and dimming image sit on the root, so the dimming fades together with the card.
    root->gameObject()->AddComponent<CanvasGroup>();
    auto* bg = root->gameObject()->AddComponent<Image>();
    bg->color = {0, 0, 0, 0.45f};
    Transform* card = &Card(scene, &root->transform(), "Card", {860, 900})->transform();
    Title(scene, card, "How to play", -50);
    RectTransform* body = UiKit::Rect(scene, card, "Text", Centre, Centre, {0, 40}, {740, 480});
    Text* text =
        UiKit::Caption(body,
                       "Swipe across the tubes to cut them.\nTap the container to bake jellies.\n"
                       "Tap the sell area to speed up the workers.\nUpgrade every station to finish a line!",
                       46, UiKit::Ink, TextAnchor::MiddleCenter);
    // The text has its own line breaks, but a sentence wider than the 740 units of the box must
    // still break instead of running over the card.
    text->wrap = true;
    auto* popup = root->gameObject()->AddComponent<TutorialPopupWindow>();
    popup->animTime = AnimTime;
    popup->closeOnStart = true;
    popup->closeButton = UiKit::Button(scene, card, "CloseButton", "OK", UiKit::Green, Centre, Centre,
                                       {0, -330}, {400, 150}, 64);
}

} // namespace

void BuildWindows(Scene& scene, HUD& hud, const WindowsData& data) {
    // Held until the function returns, so the whole build, early return included, lies within one
    // scope.
    Scene::BuildScope build(scene);
    Transform* content = hud.transform().Parent();
    Transform* canvas = content ? content->Parent() : nullptr;
    UI* ui = canvas ? canvas->gameObject()->GetComponent<UI>() : nullptr;
    // Leaves before anything is changed: without a canvas that carries UI, not even the HUD's
    // closeOnStart is set.
    if (!ui) return;
    hud.closeOnStart = true; // the publisher-SDK bridge opens it once the SDK is ready

    BuildMainMenu(scene, *content, 1); // first: the settings window opens over it
    BuildSettings(scene, content);
    BuildCompleted(scene, content, data);
    BuildGameOver(scene, content);
    BuildLoading(scene, content); // last: over the other windows

    // Above the windows, below the banner place.
    BuildTutorial(scene, canvas, hud, data);
    BuildTutorialPopup(scene, canvas);
    // The tutorial and its popup were just appended to the canvas above the banner, so the banner
    // has to be moved to the end after them, not before.
    if (ui->banner) ui->banner->transform().SetAsLastSibling();

    canvas->gameObject()->AddComponent<CompletedWindowOpener>();
    scene.CreateObject("VelorinManager")->AddComponent<VelorinManager>();
}
