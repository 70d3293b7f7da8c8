// MapView: the level map — a strip of numbered level items: up to a few finished levels before the
// current one, the current level with a pulsing pointer, then the coming levels, joined by connector
// lines. Icon rows (rewards, say) attach to any item. MapViewHorizontal and MapViewVertical centre
// the current item once their layout group has placed the items.
//
//   map->Initialize(/*currentLevel=*/3, /*startingsLevelsCount=*/2);   // 1 2 finished, 3 current, 4..11
//   map->AddIconsTo(5, {Sprite::Named("chest")});
//
// Items, pointer and icon rows are built from templates (scene data). Cost: Initialize destroys and
// builds a dozen items; nothing runs per frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

class HorizontalLayoutGroupHandler;
class Image;
class RectTransform;
class Text;
class VerticalLayoutGroupHandler;

class MapLevelIconsView : public Component {
public:
    RectTransform* container = nullptr; // scene data
    std::vector<Image*> icons;

    void AddIcons(const std::vector<Sprite>& sprites);
    void AddIcon(const Sprite& sprite);
    void Clear();
};

class MapLevelItem : public Component {
public:
    static constexpr glm::vec4 ActiveLineColor{1, 1, 1, 0.8f};
    static constexpr glm::vec4 InactiveLineColor{0, 0, 0, 0.8f};

    Image* bg = nullptr;   // scene data
    Image* line = nullptr; // scene data: the connector to the next item
    ::Text* text = nullptr;
    glm::vec4 finishedColor{1}, currentColor{1}, unfinishedColor{1};
    MapLevelIconsView* IconsView = nullptr;

    glm::vec2 Size() const;
    glm::vec4 Color() const;
    std::string Text() const;

    void MarkFinished();
    void MarkCurrent();
    void MarkUnfinished();
    void MarkLineActive() { SetLineColor(ActiveLineColor); }
    void MarkLineInactive() { SetLineColor(InactiveLineColor); }
    void SetBgColor(glm::vec4 color);
    void SetLineColor(glm::vec4 color);
    void ShowLine();
    void HideLine();
    void SetText(const std::string& value);
    // Destroys the previous row, if any, and parents `view` to the item.
    void AttachIconsView(MapLevelIconsView* view);
};

class MapCurrentLevelPointer : public Component {
public:
    std::vector<Image*> images; // scene data, tinted together
    bool autoplay = true;

    void Play(); // pulses 1 → 1.05 → 1 every 0.6 s until Stop
    void Stop();
    void SetColor(glm::vec4 color);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class MapView : public Component {
public:
    RectTransform* itemsContainer = nullptr; // scene data, inside a layout group
    Template mapLevelItemPrefab;             // builds a MapLevelItem
    Template mapCurrentLevelPointerPrefab;   // builds a MapCurrentLevelPointer
    Template mapLevelIconsViewPrefab;        // builds a MapLevelIconsView
    int maxLevelItemsCountBefore = 4;
    int maxLevelItemsCountAfter = 8;
    std::vector<MapLevelItem*> items;
    MapCurrentLevelPointer* mapCurrentLevelPointer = nullptr;
    bool isContentUpdatePending = false;
    MapLevelItem* CurrentLevelItem = nullptr;

    // startingsLevelsCount does not change the strip.
    void Initialize(int currentLevel, int startingsLevelsCount);
    MapLevelItem* GetLevelItem(int level) const;
    void AddIconsTo(int mapLevelItemLevel, const std::vector<Sprite>& icons);
    void Show();
    void Hide();

    virtual void UpdateContentSize() = 0;

protected:
    void Clear();
    MapLevelItem* SpawnItem(int level);
    void SpawnPointer(MapLevelItem& target, glm::vec4 color);
    // Resets the container and gives the current item's position from the container's top-left corner.
    bool BeginContentUpdate(glm::vec2& currentItemPosition);

    Connection layoutReady;
};

class MapViewHorizontal : public MapView {
public:
    HorizontalLayoutGroupHandler* horizontalLayoutGroupHandler = nullptr; // scene data

    void UpdateContentSize() override;
    void OnEnable() override;
    void OnDisable() override { layoutReady.Disconnect(); }
};

class MapViewVertical : public MapView {
public:
    VerticalLayoutGroupHandler* verticalLayoutGroupHandler = nullptr; // scene data

    void UpdateContentSize() override;
    void OnEnable() override;
    void OnDisable() override { layoutReady.Disconnect(); }
};
