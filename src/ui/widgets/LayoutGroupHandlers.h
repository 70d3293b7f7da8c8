// Layout groups that report when they have laid out their children (the level map centres itself).
//
//   handler->OnReady.Subscribe([this] { UpdateContentSize(); });
//
// Raised after a layout pass that moved or resized a child or changed the set of children.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/LayoutGroup.h"

class HorizontalLayoutGroupHandler : public HorizontalLayoutGroup {
public:
    Event<> OnReady;

protected:
    void OnLayoutDone() override { OnReady.Raise(); }
};

class VerticalLayoutGroupHandler : public VerticalLayoutGroup {
public:
    Event<> OnReady;

protected:
    void OnLayoutDone() override { OnReady.Raise(); }
};
