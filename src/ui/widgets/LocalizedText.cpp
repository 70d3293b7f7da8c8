/*
 * Writes the text for the key on enabling and on each language change, through one subscription
 * that disabling drops.
 */
#include "ui/widgets/LocalizedText.h"

#include "platform/ui/Text.h"
#include "util/Texts.h"

void LocalizedText::Refresh() {
    if (text) text->SetText(isData ? Texts::Data(key) : Texts::Get(key));
}

void LocalizedText::OnEnable() {
    changed.Disconnect();
    changed = Texts::OnChanged.Subscribe([this] { Refresh(); });
    Refresh(); // a change while it was off
}

void LocalizedText::OnDisable() {
    changed.Disconnect();
}
