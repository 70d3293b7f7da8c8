/*
 * Adds the floating labels to a level whose lines and stations already exist. BuildStationLabels
 * walks the lines, giving each a price label on its placeholder and each of its stations a
 * LevelTag. The widgets are then wired to their owners through station.levelTag and
 * placeholder.priceText, which is how later changes of level or price can reach them.
 */
#include "scene/StationLabels.h"

#include "core/Level.h"
#include "core/ProductionLine.h"
#include "input/LookAsCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/UiKit.h"
#include "station/ProductionSegment.h"
#include "ui/widgets/Tag.h"
#include "ui/widgets/TextLabel.h"
#include "ui/widgets/UpgradeIndicator.h"

namespace {

using L = LabelLayout;

// Just above the station's pick box, in the station's space.
float TagHeight(const ProductionSegment& station) {
    // A box centred at height 1 and 2 units tall gives 1 + 1 + 0.6 = 2.6. The box's own centre
    // counts, so a collider that is not centred on the station still gets its tag above the top.
    const auto* box = station.gameObject()->GetComponent<BoxCollider>();
    if (!box) return L::DefaultHeight;
    return box->Center().y + box->Size().y * 0.5f + L::Gap;
}

LevelTag* BuildTag(Scene& scene, ProductionSegment& station) {
    GameObject* go = scene.CreateObject("LevelTag", &station.transform());
    go->transform().SetLocalPosition({0, TagHeight(station), 0});
    go->AddComponent<LookAsCamera>();
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(L::Tag);
    auto* card = go->AddComponent<Image>();
    // A radius of half the height, 0.45, rounds the card's ends into full half circles.
    card->sprite = Sprite::RoundedRect(L::Tag.y * 0.5f);
    card->color = UiKit::Card;
    // The card must not catch pointer input meant for the station behind it.
    card->raycastTarget = false;
    auto* tag = go->AddComponent<LevelTag>();
    tag->levelText = UiKit::Caption(scene, &go->transform(), "Level", "", L::TagFont, UiKit::Ink,
                                    TextAnchor::MiddleCenter, /*bold=*/true);

    // The badge sits just off the card's right end and starts hidden: the first price decides.
    RectTransform* badge = UiKit::Rect(scene, &go->transform(), "UpgradeIndicator", {1, 0.5f}, {0.5f, 0.5f},
                                       {0.05f, 0}, {L::Badge, L::Badge});
    Image* icon = UiKit::Shape(scene, &badge->transform(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {L::Badge, L::Badge}, UiKit::Green, -1);
    icon->raycastTarget = false;
    UiKit::Caption(scene, &icon->transform(), "Arrow", "▲", L::Badge * 0.55f, UiKit::White);
    auto* indicator = badge->gameObject()->AddComponent<UpgradeIndicator>();
    // The indicator works on the icon, a child of the badge, so the badge's own transform keeps
    // its place beside the card, and the arrow, a child of the icon, follows along.
    indicator->image = &icon->transform();
    badge->gameObject()->SetActive(false);
    tag->upgradeIndicator = indicator;

    station.levelTag = tag;
    return tag;
}

void BuildPriceLabel(Scene& scene, ProductionLine& line) {
    // A line without a placeholder object has nowhere to show a price, so it gets no label.
    GameObject* placeholder = line.placeholder.container;
    if (!placeholder) return;
    GameObject* go = scene.CreateObject("Price", &placeholder->transform());
    go->transform().SetLocalPosition({0, L::PriceHeight, 0});
    go->AddComponent<LookAsCamera>();
    go->AddComponent<RectTransform>()->SetSizeDelta({6, 1.6f});
    // Black, the colour the refused-purchase flash returns to.
    Text* text = UiKit::Caption(go->GetComponent<RectTransform>(), "", L::PriceFont, {0, 0, 0, 1},
                                TextAnchor::MiddleCenter, /*bold=*/true);
    auto* label = go->AddComponent<TextLabel>();
    label->text = text;
    line.placeholder.priceText = label;
    // Has to come after priceText is set, so that the new label is there to receive the price.
    line.placeholder.SetPrice(line.price); // also when the line was created before this pass
}

} // namespace

void BuildStationLabels(Scene& scene, Level& level) {
    // Lives until the function returns, so all labels are created within one scope.
    Scene::BuildScope build(scene);
    for (ProductionLine* line : level.ProductionLines) {
        if (!line) continue;
        BuildPriceLabel(scene, *line);
        for (ProductionSegment* station : line->Stations())
            BuildTag(scene, *station);
    }
}
