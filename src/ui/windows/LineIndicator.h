// LineIndicator: which line is on screen, as "2 / 5" (the line's place and the level's line count).
//
//   go->AddComponent<LineIndicator>()->text = caption;
//
// Cost: per frame, two integer compares; the text is set only when the line changes.
#pragma once

#include "platform/core/Component.h"

class Text;

class LineIndicator : public Component {
public:
    ::Text* text = nullptr;

    void Update() override;

private:
    int shownLine = -1, shownCount = -1;
};
