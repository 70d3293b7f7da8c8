/*
 * Switches a building between its two looks by turning their containers on and off, and sells it
 * for gold. TryToBuy marks, charges and notifies but does not change the look itself; MakeVisible
 * later picks the look from IsBought.
 */
#include "core/Building.h"

#include "economy/CurrencyController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "station/ITextLabel.h"
#include "util/Utilities.h"

void Building::BuildingGroup::Open() {
    if (container) container->SetActive(true);
}

void Building::BuildingGroup::Close() {
    if (container) container->SetActive(false);
}

void Building::PlaceholderGroup::SetPrice(uint64_t amount) {
    if (priceText) priceText->SetText(Utilities::GetTranslatedValueWithAbreviation(amount));
}

void Building::PlaceholderGroup::PopupText() {
    ITextLabel* label = priceText;
    if (!label) return;
    // Ends a flash still running on this label, so repeated refusals restart it instead of two
    // sequences writing the colour at once.
    Tweens::Kill(label);
    auto get = [label] { return label->Color(); };
    auto set = [label](const glm::vec4& c) { label->SetColor(c); };
    Tweens::Sequence()
        .SetId(label)
        .Append(Tweens::To<glm::vec4>(get, set, {1, 0, 0, 1}, 0.15f))
        .Append(Tweens::To<glm::vec4>(get, set, {0, 0, 0, 1}, 0.15f));
}

void Building::OnCreate() {
    placeholder.SetPrice(price);
}

bool Building::TryToBuy() {
    CurrencyController* cc = CurrencyController::Instance;
    // Gold equal to the price is enough: 100 gold buys at 100 and is refused at 101.
    if (!cc || cc->Gold.Amount < price) {
        placeholder.PopupText();
        return false;
    }
    // Set before OnBought and the event, so code run by either already finds the building bought
    // and the gold paid.
    IsBought = true;
    cc->Gold.Reduce(price);
    OnBought();
    OnBuildingBought.Raise(this);
    return true;
}

void Building::Open() {
    main.Open();
    placeholder.Close();
}

void Building::Close() {
    main.Close();
    placeholder.Open();
}

void Building::Show() {
    gameObject()->SetActive(true);
}

void Building::Hide() {
    gameObject()->SetActive(false);
}

// Both looks go off but the object itself stays active, unlike after Hide.
void Building::MakeInvisible() {
    main.Close();
    placeholder.Close();
    Show();
}

void Building::MakeVisible() {
    if (IsBought)
        Open();
    else
        Close();
    Show();
}
