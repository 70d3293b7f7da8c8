// ContainerCounters: the two counters over a container — pieces held and sellables waiting, each as
// "{count} / {max}" — which flash red when the container refuses a piece or a bake for want of room.
//
//   counters.SetPiecesCount(120, 500);   // "120 / 500"
//   counters.PopupSellablesText();       // the backpack is full
//
// The texts are scene data; without them every call does nothing. Cost: one text update each.
#pragma once

class Text;

class ContainerCounters {
public:
    Text* piecesText = nullptr;
    Text* sellablesText = nullptr;

    void SetPiecesCount(int count, int max);
    void SetSellablesCount(int count, int max);
    void PopupPiecesText(); // flashes red
    void PopupSellablesText();
};
