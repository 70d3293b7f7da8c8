/*
 * Assembles the upgrade card along the bottom of its parent and wires its parts into an
 * UpgradeInfoPanel. BuildUpgradeInfoPanel makes the card first, then hangs the texts, gift icon,
 * level slots, step bar, income view and button on it, storing each widget in the panel's fields.
 * The file-local helpers build one section apiece, and UpgradeButton also fills in the panel's
 * price and label fields. Values are left blank, zero or empty here, for the panel to show real
 * ones later.
 */
#include "scene/UpgradePanelBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "scene/UiKit.h"
#include "ui/widgets/CollectableProgressBar.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/UpgradeInfoPanel.h"

namespace {

using L = PanelLayout;

// One level slot: a track with a green fill that shows once the level is reached.
Template SlotTemplate() {
    // Gives a recipe, not an object: the lambda runs on the root of a slot being made. It captures
    // nothing and takes the scene from that root, so it can outlive this call.
    return {"Slot", [](GameObject& root) {
                Scene& scene = root.scene();
                auto* rt = root.AddComponent<RectTransform>();
                // The width of 10 is just a start, since the row holding the slots controls its
                // children's width and height.
                rt->SetSizeDelta({10, L::SlotsHeight});
                auto* track = root.AddComponent<Image>();
                track->sprite = Sprite::RoundedRect(L::SlotsHeight / 2);
                track->color = UiKit::Track;
                track->raycastTarget = false;
                RectTransform* fillRect = UiKit::Stretch(scene, &root.transform(), "Fill");
                auto* fill = fillRect->gameObject()->AddComponent<Image>();
                fill->sprite = Sprite::RoundedRect(L::SlotsHeight / 2);
                fill->color = UiKit::Green;
                fill->raycastTarget = false;
                // The icon is the fill and not the track, so an unreached level still shows its
                // empty slot.
                root.AddComponent<CollectableProgressBarItem>()->icon = fill;
            }};
}

ProgressBar* StepBar(Scene& scene, Transform* card, float top) {
    // The card is 1080 less two margins wide, and the bar keeps one more margin free on either
    // side, which makes four. Were the margin 40, the card would be 1000 and the bar 920.
    const float width = 1080 - 4 * L::Margin;
    Image* track = UiKit::Shape(scene, card, "StepBar", {0, 1}, {0, 1}, {L::Margin, top},
                                {width, L::BarHeight}, UiKit::Track, L::BarHeight / 2);
    track->raycastTarget = false;
    RectTransform* fillRect = UiKit::Stretch(scene, &track->transform(), "Fill");
    auto* fill = fillRect->gameObject()->AddComponent<Image>();
    fill->sprite = Sprite::RoundedRect(L::BarHeight / 2);
    fill->color = UiKit::Gold;
    fill->raycastTarget = false;
    // The fill covers the whole track and is revealed from the side through fillAmount, so its
    // rect never changes. The bar's type below has to match this mode.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    auto* bar = track->gameObject()->AddComponent<ProgressBar>();
    bar->fill = fill;
    bar->type = ProgressBar::Type::Filled;
    return bar;
}

CurrencyView* IncomeView(Scene& scene, Transform* card) {
    RectTransform* box =
        UiKit::Rect(scene, card, "Income", {0, 0}, {0, 0}, {L::Margin, L::Margin}, {380, L::Button.y});
    UiKit::Localize(
        UiKit::Caption(UiKit::Rect(scene, &box->transform(), "Caption", {0, 1}, {0, 1}, {0, 0}, {380, 60}),
                       "", 38, UiKit::Muted, TextAnchor::MiddleLeft),
        "sale_price");
    Image* coin =
        UiKit::Shape(scene, &box->transform(), "Coin", {0, 0}, {0, 0}, {0, 20}, {80, 80}, UiKit::Gold, -1);
    coin->raycastTarget = false;
    Text* amount =
        UiKit::Caption(UiKit::Rect(scene, &box->transform(), "Amount", {0, 0}, {0, 0}, {100, 10}, {280, 100}),
                       "0", 64, UiKit::Ink, TextAnchor::MiddleLeft, /*bold=*/true);
    auto* view = box->gameObject()->AddComponent<CurrencyView>();
    view->textField = amount;
    view->image = coin;
    return view;
}

HyperCasualButton* UpgradeButton(Scene& scene, Transform* card, UpgradeInfoPanel& panel) {
    // The empty label keeps Button from adding its centred caption, so the font size of 0 goes
    // unused. The label and price below take its place.
    HyperCasualButton* button = UiKit::Button(scene, card, "UpgradeButton", "", UiKit::Green, {1, 0}, {1, 0},
                                              {-L::Margin, L::Margin}, L::Button, 0);
    Transform* face = &button->transform();
    Text* label = UiKit::Caption(UiKit::Rect(scene, face, "Label", {0.5f, 1}, {0.5f, 1}, {0, -14}, {420, 60}),
                                 "", 40, UiKit::White, TextAnchor::MiddleCenter, /*bold=*/true);
    UiKit::Localize(label, "upgrade");
    // Coin and price are placed from the button's centre line: the coin's right edge is 70 left of
    // it and the price starts 56 left of it, leaving a gap of 14. Their middles are at heights 64
    // and 63, so they read as one row.
    Image* coin = UiKit::Shape(scene, face, "Coin", {0.5f, 0}, {1, 0}, {-70, 28}, {72, 72}, UiKit::Gold, -1);
    coin->raycastTarget = false;
    Text* priceText =
        UiKit::Caption(UiKit::Rect(scene, face, "Price", {0.5f, 0}, {0, 0}, {-56, 18}, {260, 90}), "0", 64,
                       UiKit::White, TextAnchor::MiddleLeft, /*bold=*/true);
    panel.priceText = priceText;
    panel.priceIcon = coin;
    panel.upgradeLabel = label;
    button->Text = label;
    // Button left these unset for want of a label, so both captions are registered here.
    button->texts = {label, priceText};
    // Added to the list, not assigned, because Button already put the background image in it.
    button->images.push_back(coin);
    button->shakeIcon = true;
    button->iconRect = coin->rectTransform();
    return button;
}

} // namespace

UpgradeInfoPanel* BuildUpgradeInfoPanel(Scene& scene, Transform& parent) {
    Scene::BuildScope build(scene);
    Image* cardImage = UiKit::Shape(scene, &parent, "UpgradeInfoPanel", {0.5f, 0}, {0.5f, 0}, {0, L::Margin},
                                    {1080 - 2 * L::Margin, L::Height}, UiKit::Card, L::Radius);
    RectTransform* card = cardImage->rectTransform();
    // Replaces the single anchor point given to Shape. With the anchors spread, the width in
    // SetSizeDelta is a difference from the parent's, hence the negative value: a 1080-wide parent
    // and a margin of 40 give 1000.
    card->SetAnchors({0, 0}, {1, 0}); // as wide as the screen, less the margins
    card->SetSizeDelta({-2 * L::Margin, L::Height});
    Transform* t = &card->transform();
    auto* panel = card->gameObject()->AddComponent<UpgradeInfoPanel>();

    // Offsets run down from the card's top: level text 36 to 126, description 140 to 210, slots
    // from 240, step bar from 310. SlotsHeight must therefore stay below 70 to keep the slots off
    // the bar.
    panel->levelText =
        UiKit::Caption(UiKit::Rect(scene, t, "Level", {0, 1}, {0, 1}, {L::Margin, -36}, {600, 90}), "", 68,
                       UiKit::Ink, TextAnchor::MiddleLeft, /*bold=*/true);
    panel->giftIcon =
        UiKit::Shape(scene, t, "Gift", {1, 1}, {1, 1}, {-L::Margin, -30}, L::Gift, UiKit::Pink, 28);
    panel->giftIcon->raycastTarget = false;
    panel->descriptionText =
        UiKit::Caption(UiKit::Rect(scene, t, "Description", {0, 1}, {0, 1}, {L::Margin, -140}, {820, 70}), "",
                       44, UiKit::Muted, TextAnchor::MiddleLeft);

    RectTransform* slots = UiKit::Rect(scene, t, "LevelSlots", {0, 1}, {0, 1}, {L::Margin, -240},
                                       {1080 - 4 * L::Margin, L::SlotsHeight});
    auto* row = slots->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 12;
    row->childControlWidth = row->childControlHeight = true;
    auto* levels = slots->gameObject()->AddComponent<CollectableProgressBar>();
    // No slots are made here; the progress bar just gets the recipe for them.
    levels->itemPrefab = SlotTemplate();
    panel->collectableProgressBar = levels;

    panel->progressBar = StepBar(scene, t, -310);
    panel->incomeView = IncomeView(scene, t);
    // Needs the panel to exist already, as it writes the price text, price icon and label into it.
    panel->upgradeButton = UpgradeButton(scene, t, *panel);
    return panel;
}
