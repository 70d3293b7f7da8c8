/*
 * Builds a strip of level items around the current level and sizes its container once the layout
 * has placed them. Initialize clears the old strip, spawns finished, current and coming items in
 * that order, moves the single pointer to the current one and sets isContentUpdatePending. The
 * layout group's OnReady then leads to UpdateContentSize, which reads the current item's position
 * and clears the flag. Icon rows are added afterwards with AddIconsTo, since Clear destroys the
 * items they hang from.
 */
#include "ui/widgets/MapView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/widgets/LayoutGroupHandlers.h"

namespace {
void DestroyChildren(Scene& scene, Transform& parent) {
    // Walks from the last child down, so the remaining indices hold even if a child leaves the
    // list on the way.
    for (int i = parent.ChildCount() - 1; i >= 0; --i) {
        GameObject* child = parent.GetChild(i)->gameObject();
        // Out of the layout at once; the object goes at the end of the frame.
        child->SetActive(false);
        scene.Destroy(child);
    }
}
} // namespace

// ---- icons ----

void MapLevelIconsView::Clear() {
    if (container) DestroyChildren(scene(), container->transform());
    icons.clear();
}

void MapLevelIconsView::AddIcons(const std::vector<Sprite>& sprites) {
    Clear();
    if (!container) return;
    // An empty list hides the container, and a later non-empty one shows it again.
    container->gameObject()->SetActive(!sprites.empty());
    for (const Sprite& s : sprites)
        AddIcon(s);
}

void MapLevelIconsView::AddIcon(const Sprite& sprite) {
    if (!container) return;
    GameObject* go = scene().CreateObject("Icon" + std::to_string(icons.size()), &container->transform());
    go->transform().SetLocalScale(glm::vec3(1));
    auto* rt = go->AddComponent<RectTransform>();
    auto* image = go->AddComponent<Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    image->sprite = sprite;
    // A row that has not been laid out yet can report zero height, so the height set in its size
    // delta stands in. Icons are square: a height of 40 gives 40 by 40, with the sprite's own
    // proportions kept inside.
    const float side = container->Rect().Size().y > 0 ? container->Rect().Size().y : container->SizeDelta().y;
    rt->SetSizeDelta({side, side});
    icons.push_back(image);
}

// ---- item ----

glm::vec2 MapLevelItem::Size() const {
    return bg && bg->rectTransform() ? bg->rectTransform()->Rect().Size() : glm::vec2(0);
}
glm::vec4 MapLevelItem::Color() const {
    return bg ? bg->color : glm::vec4(0);
}
std::string MapLevelItem::Text() const {
    return text ? text->GetText() : std::string();
}

void MapLevelItem::MarkFinished() {
    SetLineColor(ActiveLineColor);
    SetBgColor(finishedColor);
}
// The line leads to the next item, so the current level's line is still inactive. With level 3
// current, the line from 2 to 3 is active and the one from 3 to 4 is not.
void MapLevelItem::MarkCurrent() {
    SetLineColor(InactiveLineColor);
    SetBgColor(currentColor);
}
void MapLevelItem::MarkUnfinished() {
    SetLineColor(InactiveLineColor);
    SetBgColor(unfinishedColor);
}
void MapLevelItem::SetBgColor(glm::vec4 color) {
    if (bg) bg->color = color;
}
void MapLevelItem::SetLineColor(glm::vec4 color) {
    if (line) line->color = color;
}
void MapLevelItem::ShowLine() {
    if (line) line->gameObject()->SetActive(true);
}
void MapLevelItem::HideLine() {
    if (line) line->gameObject()->SetActive(false);
}
void MapLevelItem::SetText(const std::string& value) {
    if (text) text->SetText(value);
}

void MapLevelItem::AttachIconsView(MapLevelIconsView* view) {
    // Attaching the row that is already attached must not destroy it, hence the comparison.
    if (IconsView && IconsView != view) scene().Destroy(IconsView->gameObject());
    IconsView = view;
    if (view) view->transform().SetParent(&transform(), /*keepWorldPose=*/false);
}

// ---- pointer ----

void MapCurrentLevelPointer::Play() {
    // Enabling and a direct call can both get here; killing first keeps a single pulse running.
    Tweens::Kill(this);
    GameObject* go = gameObject();
    Tweens::Sequence()
        .SetId(this)
        .Append(UiTweens::Scale(go, glm::vec3(1.05f), 0.3f))
        .Append(UiTweens::Scale(go, glm::vec3(1), 0.3f))
        .SetLoops(-1);
}

void MapCurrentLevelPointer::Stop() {
    Tweens::Kill(this);
    // The pulse may stop at any size, so the scale eases back to 1. It uses the same id, which
    // lets the next Play or OnDestroy end it.
    UiTweens::Scale(gameObject(), glm::vec3(1), 0.15f).SetId(this);
}

void MapCurrentLevelPointer::SetColor(glm::vec4 color) {
    for (Image* image : images)
        if (image) image->color = color;
}

void MapCurrentLevelPointer::OnEnable() {
    if (autoplay) Play();
}
void MapCurrentLevelPointer::OnDisable() {
    if (autoplay) Stop();
}
void MapCurrentLevelPointer::OnDestroy() {
    Tweens::Kill(this);
}

// ---- map ----

void MapView::Clear() {
    // The one pointer is kept for the next strip: out from under the item before the items go.
    if (mapCurrentLevelPointer) mapCurrentLevelPointer->transform().SetParent(&transform(), false);
    if (itemsContainer) DestroyChildren(scene(), itemsContainer->transform());
    items.clear();
    // The item it pointed to is about to be destroyed. BeginContentUpdate takes null as having
    // nothing to measure.
    CurrentLevelItem = nullptr;
}

MapLevelItem* MapView::SpawnItem(int level) {
    if (!itemsContainer || !mapLevelItemPrefab) return nullptr;
    GameObject* go = scene().Instantiate(mapLevelItemPrefab, &itemsContainer->transform());
    auto* item = go->GetComponent<MapLevelItem>();
    // The template is scene data and may lack the component; the object is then removed, and
    // callers must cope with a null item.
    if (!item) {
        Log::Error("MapView: the item template builds no MapLevelItem");
        scene().Destroy(go);
        return nullptr;
    }
    item->SetText(std::to_string(level));
    items.push_back(item);
    return item;
}

void MapView::SpawnPointer(MapLevelItem& target, glm::vec4 color) {
    // Built on first use only; later strips reuse the pointer that Clear moved out of the old
    // item.
    if (!mapCurrentLevelPointer && mapCurrentLevelPointerPrefab) {
        GameObject* go = scene().Instantiate(mapCurrentLevelPointerPrefab);
        mapCurrentLevelPointer = go->GetComponent<MapCurrentLevelPointer>();
    }
    if (!mapCurrentLevelPointer) return;
    Transform& t = mapCurrentLevelPointer->transform();
    t.SetParent(&target.transform(), /*keepWorldPose=*/false);
    t.SetLocalPosition(glm::vec3(0));
    t.SetAsFirstSibling(); // behind the item's own look
    mapCurrentLevelPointer->SetColor(color);
}

void MapView::Initialize(int currentLevel, int /*startingsLevelsCount*/) {
    Clear();
    // Levels start at 1, so fewer items come before an early level. With the default limit of 4,
    // level 3 gets 1 and 2, level 10 gets 6 to 9, and level 1 gets none; the outer max keeps a
    // current level of 0 or less from giving a negative count.
    const int before = std::max(0, std::min(maxLevelItemsCountBefore, currentLevel - 1));
    for (int level = currentLevel - before; level < currentLevel; ++level)
        if (MapLevelItem* item = SpawnItem(level)) item->MarkFinished();
    if (MapLevelItem* item = SpawnItem(currentLevel)) {
        item->MarkCurrent();
        CurrentLevelItem = item;
        SpawnPointer(*item, item->Color());
    }
    for (int i = 1; i <= maxLevelItemsCountAfter; ++i)
        if (MapLevelItem* item = SpawnItem(currentLevel + i)) item->MarkUnfinished();
    // The last item has no next one for its line to reach.
    if (!items.empty()) items.back()->HideLine();
    // Positions are not known until the layout has run, so the sizing waits for OnReady.
    isContentUpdatePending = true;
}

MapLevelItem* MapView::GetLevelItem(int level) const {
    // Items store no level number; they are found by the caption SpawnItem gave them. An item
    // whose text is changed can no longer be found by its level.
    const std::string wanted = std::to_string(level);
    for (MapLevelItem* item : items)
        if (item->Text() == wanted) return item;
    return nullptr;
}

void MapView::AddIconsTo(int level, const std::vector<Sprite>& icons) {
    MapLevelItem* item = GetLevelItem(level);
    if (!item) {
        Log::Warning(gameObject()->Name(), ".AddIconsTo(", level, ", ", icons.size(),
                     " icons): NO item with such level.");
        return;
    }
    if (!mapLevelIconsViewPrefab) return;
    GameObject* go = scene().Instantiate(mapLevelIconsViewPrefab, &item->transform());
    auto* row = go->GetComponent<MapLevelIconsView>();
    if (!row) {
        Log::Error("MapView: the icon row template builds no MapLevelIconsView");
        scene().Destroy(go);
        return;
    }
    // Replaces any row the item already had, so calling this twice for a level leaves only the
    // second set of icons.
    item->AttachIconsView(row);
    row->AddIcons(icons);
}

void MapView::Show() {
    gameObject()->SetActive(true);
}
void MapView::Hide() {
    gameObject()->SetActive(false);
}

bool MapView::BeginContentUpdate(glm::vec2& currentItemPosition) {
    // The flag allows one sizing for each Initialize. Changing the container can cause another
    // layout pass and another OnReady, which must not start the work again.
    if (!CurrentLevelItem || !isContentUpdatePending || !itemsContainer) return false;
    itemsContainer->SetAnchoredPosition({0, 0});
    itemsContainer->SetSizeDelta({0, 0});
    // Its local position once the container is zero-sized: from the container's top-left corner,
    // where the layout anchors it (the transform itself follows only with the next pass).
    if (auto* rt = CurrentLevelItem->gameObject()->GetComponent<RectTransform>())
        currentItemPosition = rt->AnchoredPosition();
    else
        currentItemPosition = glm::vec2(CurrentLevelItem->transform().LocalPosition());
    return true;
}

void MapViewHorizontal::UpdateContentSize() {
    glm::vec2 p;
    if (!BeginContentUpdate(p)) return;
    // An item at x = 300 gives a container 300 wide, moved left by 150. At zero or below, the
    // container keeps the zero size and position it was just given, and the update still counts as
    // done.
    if (p.x > 0) {
        itemsContainer->SetSizeDelta({p.x, 0});
        itemsContainer->SetAnchoredPosition({-p.x / 2, 0});
    }
    isContentUpdatePending = false;
}

void MapViewHorizontal::OnEnable() {
    // Listens only while enabled. A strip built while disabled stays pending until a layout pass
    // reports after enabling.
    if (horizontalLayoutGroupHandler)
        layoutReady = horizontalLayoutGroupHandler->OnReady.Subscribe([this] { UpdateContentSize(); });
}

void MapViewVertical::UpdateContentSize() {
    glm::vec2 p;
    if (!BeginContentUpdate(p)) return;
    // The vertical position runs downwards from the top and is negative: y = -300 gives a height
    // of 300 and an upward move of 150.
    if (p.y < 0) {
        itemsContainer->SetSizeDelta({0, -p.y});
        itemsContainer->SetAnchoredPosition({0, -p.y / 2});
    }
    isContentUpdatePending = false;
}

void MapViewVertical::OnEnable() {
    if (verticalLayoutGroupHandler)
        layoutReady = verticalLayoutGroupHandler->OnReady.Subscribe([this] { UpdateContentSize(); });
}
