// ContainerCounters: the two counters over a container — pieces held and sellables waiting, each as
// "{count} / {max}" — which flash red when the container refuses a piece or a bake for want of room.
// They listen to their container from their creation to their destruction, and take its counts when
// they are created (a line bought later shows them right).
//
//   counters->container = container;   // scene data, with the two texts
//
// Without texts they show nothing. Cost: one text update per count the container announces.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Container;
class Text;

class ContainerCounters : public Component {
public:
    Container* container = nullptr; // scene data
    Text* piecesText = nullptr;
    Text* sellablesText = nullptr;

    void SetPiecesCount(int count, int max);
    void SetSellablesCount(int count, int max);
    void PopupPiecesText(); // flashes red
    void PopupSellablesText();

    void OnCreate() override;
    void OnDestroy() override;

private:
    Connection pieces, sellables, piecesRefused, sellablesRefused;
};
