// LocalizedText: keeps a Text in the current language — one of the string table's keys, or a text of
// the scene data (its English) — and sets it again whenever the language changes.
//
//   UiKit::Localize(caption, "upgrade");              // "Upgrade" now, "升级" after SetLanguage
//   UiKit::Localize(hint, data.speedUpText, true);    // the scene data's English, translated
//
// Cost: one language subscription while enabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string>

class Text;

class LocalizedText : public Component {
public:
    ::Text* text = nullptr;
    std::string key;
    bool isData = false; // `key` is the scene data's English, not a table key

    void Refresh();
    void OnEnable() override;
    void OnDisable() override;

private:
    Connection changed;
};
