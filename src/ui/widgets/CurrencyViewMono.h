// CurrencyViewMono: a currency view bound to one Currency, following its changes with a short count.
// CurrencyViewGold and CurrencyViewGems bind to the player's gold and gems when enabled.
//
//   view->Initialize(&CurrencyController::Instance->Gold);
//
// Subscribed while enabled; the icon is the currency's sprite.
#pragma once

#include "platform/core/Event.h"
#include "ui/widgets/CurrencyView.h"

class Currency;

class CurrencyViewMono : public CurrencyView {
public:
    ::Currency* Currency = nullptr;

    void Initialize(::Currency* currency);
    void UpdateText(uint64_t);

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

protected:
    void Bind(::Currency* currency);

private:
    Connection changed;
};

class CurrencyViewGold : public CurrencyViewMono {
public:
    void OnEnable() override;
};

class CurrencyViewGems : public CurrencyViewMono {
public:
    void OnEnable() override;
};
