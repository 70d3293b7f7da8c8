/*
 * Keeps two texts in step with a container through event subscriptions. Creation copies the
 * current counts and then subscribes; from there each count event rewrites its text and each
 * refusal flashes it. Destruction drops the subscriptions.
 */
#include "container/ContainerCounters.h"

#include "container/Container.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

#include <string>

namespace {

constexpr glm::vec4 Red{1, 0, 0, 1};
constexpr glm::vec4 White{1, 1, 1, 1};

std::string Counter(int count, int max) {
    return std::to_string(count) + " / " + std::to_string(max);
}

// Tweens carry the text as their id, so a refusal during a flash kills the running one and starts
// again at red instead of stacking. Each full flash takes 0.3 seconds and ends on white, whatever
// colour the text had before.
void Popup(Text* text) {
    if (!text) return;
    Tweens::Kill(text);
    Tweens::Sequence()
        .SetId(text)
        .Append(UiTweens::Color(text, Red, 0.15f))
        .Append(UiTweens::Color(text, White, 0.15f));
}

} // namespace

void ContainerCounters::OnCreate() {
    if (!container) return;
    Container& c = *container;
    // The events report only later changes, so the starting counts are read directly.
    SetPiecesCount(c.PiecesCount(), c.maxPiecesCount);
    SetSellablesCount(c.SellablesCount(), c.SellablesCapacity());
    pieces = c.OnPiecesChanged.Subscribe([this](int n, int max) { SetPiecesCount(n, max); });
    sellables = c.OnSellablesChanged.Subscribe([this](int n, int max) { SetSellablesCount(n, max); });
    piecesRefused = c.OnPiecesRefused.Subscribe([this] { PopupPiecesText(); });
    sellablesRefused = c.OnSellablesRefused.Subscribe([this] { PopupSellablesText(); });
}

// The handlers capture this, so they must be disconnected before the component goes away.
void ContainerCounters::OnDestroy() {
    pieces.Disconnect();
    sellables.Disconnect();
    piecesRefused.Disconnect();
    sellablesRefused.Disconnect();
}

void ContainerCounters::SetPiecesCount(int count, int max) {
    if (piecesText) piecesText->SetText(Counter(count, max));
}

void ContainerCounters::SetSellablesCount(int count, int max) {
    if (sellablesText) sellablesText->SetText(Counter(count, max));
}

void ContainerCounters::PopupPiecesText() {
    Popup(piecesText);
}

void ContainerCounters::PopupSellablesText() {
    Popup(sellablesText);
}
