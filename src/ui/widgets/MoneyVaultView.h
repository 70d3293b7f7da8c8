// MoneyVaultView: the fill gauge of the money vault.
#pragma once

#include "platform/core/Component.h"

class Image;

class MoneyVaultView : public Component {
public:
    Image* fill = nullptr;

    void SetFill(float normalizedValue);
};
