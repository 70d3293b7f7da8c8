#include "platform/ui/EventSystem.h"

EventSystem* EventSystem::current_ = nullptr;

void EventSystem::RaycastAll(glm::vec2, std::vector<GameObject*>& results) const {
    results.clear();
}

void EventSystem::OnCreate() {
    if (!current_) current_ = this;
}

void EventSystem::OnDestroy() {
    if (current_ == this) current_ = nullptr;
}
