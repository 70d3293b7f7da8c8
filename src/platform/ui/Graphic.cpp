#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace {
std::vector<Graphic*>& Registry() {
    static std::vector<Graphic*> all;
    return all;
}
} // namespace

const std::vector<Graphic*>& Graphic::All() {
    return Registry();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

void Graphic::OnCreate() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    Registry().push_back(this);
}

void Graphic::OnDisable() {
    std::erase(Registry(), this);
}
