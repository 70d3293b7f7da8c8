#include "ui/widgets/MoneyVaultView.h"

#include "platform/ui/Image.h"

void MoneyVaultView::SetFill(float normalizedValue) {
    if (fill) fill->fillAmount = normalizedValue;
}
