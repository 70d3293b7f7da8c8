// Sellable: a finished product. It carries the BackpackItem through which the container's backpack
// and a worker's hands hold it. Jelly is the game's one kind.
#pragma once

#include "platform/core/Component.h"

class BackpackItem;

class Sellable : public Component {
public:
    ::BackpackItem* BackpackItem = nullptr; // set in the template

    void Show();
    void Hide();
};

class Jelly : public Sellable {};
