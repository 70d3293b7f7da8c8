/*
 * Mirrors the vault's fill in an image and answers each payout with a coin burst at the gauge.
 * Both subscriptions are made on creation and dropped on destruction.
 */
#include "ui/widgets/MoneyVaultView.h"

#include "economy/MoneyVault.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/AttractableParticlesSystemUI.h"
#include "ui/widgets/UI.h"

void MoneyVaultView::OnCreate() {
    // The vault must be set by now, as nothing is subscribed without it. The first fill is read
    // directly because the event brings only later ones.
    if (!vault) return;
    SetFill(vault->Fill());
    fillChanged = vault->OnFillChanged.Subscribe([this](float f) { SetFill(f); });
    paid = vault->OnPaid.Subscribe([this] { BurstCoins(); });
}

void MoneyVaultView::OnDestroy() {
    fillChanged.Disconnect();
    paid.Disconnect();
}

void MoneyVaultView::BurstCoins() {
    if (UI::Instance && UI::Instance->AttractableParticlesSystemUI)
        UI::Instance->AttractableParticlesSystemUI->Play(WorldPosition(), 10);
}

void MoneyVaultView::SetFill(float normalizedValue) {
    if (fill) fill->fillAmount = normalizedValue;
}

glm::vec3 MoneyVaultView::WorldPosition() const {
    const auto* rect = gameObject()->GetComponent<RectTransform>();
    const CameraController* rig = CameraController::Instance;
    if (!rect || !rig || !rig->camera) return transform().Position();
    glm::vec2 c[4];
    rect->GetScreenCorners(c);
    // Opposite corners average to the rect's centre: (100, 40) and (300, 80) give (200, 60).
    const glm::vec2 screen = (c[0] + c[2]) * 0.5f;
    return rig->camera->GetScreenToWorldPoint({screen.x, screen.y, 5.f}); // 5 in front of the lens
}
