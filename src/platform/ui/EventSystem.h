// EventSystem: the UI's pointer hit test and event delivery; switched on and off with SetEnabled.
//
//   std::vector<GameObject*> hits;
//   EventSystem::Current()->RaycastAll(pointer, hits);   // top-most first
//
// Until a UI canvas exists the hit test finds nothing.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec2.hpp>
#include <vector>

class GameObject;

class EventSystem : public Component {
public:
    static EventSystem* Current() { return current_; }

    // Every raycast target under the screen point, top-most first. Works while switched off too.
    virtual void RaycastAll(glm::vec2 screenPoint, std::vector<GameObject*>& results) const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    static EventSystem* current_;
};
