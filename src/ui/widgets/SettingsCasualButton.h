// SettingsCasualButton: a button whose icon the settings window swaps between its on and off sprites.
#pragma once

#include "ui/widgets/HyperCasualButton.h"

class SettingsCasualButton : public HyperCasualButton {
public:
    Image* IconField = nullptr;
};
