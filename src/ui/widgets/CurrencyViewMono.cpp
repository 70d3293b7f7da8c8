/*
 * Shows one currency's amount as text and keeps it current. Initialize and the OnEnable methods
 * all go through Bind, which drops the old subscription before making a new one, so a view holds
 * at most one. Later changes arrive at UpdateText through that subscription.
 */
#include "ui/widgets/CurrencyViewMono.h"

#include "economy/Currency.h"
#include "economy/CurrencyController.h"

namespace {
// A currency without an icon name leaves the view's sprite as the scene set it.
void ApplyIcon(CurrencyView& view, const Currency* c) {
    if (c && !c->Icon.empty()) view.SetIcon(Sprite::Named(c->Icon));
}
} // namespace

void CurrencyViewMono::Initialize(::Currency* currency) {
    Bind(currency);
    ApplyIcon(*this, Currency);
}

void CurrencyViewMono::Bind(::Currency* currency) {
    changed.Disconnect();
    Currency = currency;
    // An inactive view only remembers the currency; OnEnable binds again and shows whatever the
    // amount is by then.
    if (Currency && IsActiveAndEnabled()) {
        changed = Currency->OnChanged.Subscribe([this](uint64_t amount) { UpdateText(amount); });
        SetText(Currency->Amount);
    }
}

void CurrencyViewMono::OnEnable() {
    Bind(Currency);
}

void CurrencyViewMono::OnDisable() {
    changed.Disconnect();
}

void CurrencyViewMono::OnStart() {
    ApplyIcon(*this, Currency);
}

void CurrencyViewMono::UpdateText(uint64_t) {
    if (!Currency) return;
    // Count over 0.3 s only from a text already shown; otherwise the amount is set directly.
    if (TextShown())
        SetText(Currency->Amount, 0.3f, nullptr);
    else
        SetText(Currency->Amount);
}

void CurrencyViewGold::OnEnable() {
    Bind(CurrencyController::Instance ? &CurrencyController::Instance->Gold : nullptr);
}

void CurrencyViewGems::OnEnable() {
    Bind(CurrencyController::Instance ? &CurrencyController::Instance->Gems : nullptr);
}
