/*
 * Shows or hides a product by switching its whole game object.
 */
#include "station/Sellable.h"

#include "platform/core/GameObject.h"

void Sellable::Show() {
    gameObject()->SetActive(true);
}

void Sellable::Hide() {
    gameObject()->SetActive(false);
}
