// ExecuteEvents: find and call the pointer-event handlers on UI objects.
//
//   ExecuteEvents::Execute<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
//   GameObject* target = ExecuteEvents::GetEventHandler<IDragHandler>(hit); // nearest upwards
//
// Only enabled components on active objects count. Handlers are collected before any is called, so
// a handler may add or remove components. Cost: a dynamic_cast per component of each visited object.
#pragma once

#include "platform/core/GameObject.h"

#include <array>

namespace ExecuteEvents {

template <class H> int Collect(GameObject* go, std::array<H*, 8>& out) {
    int n = 0;
    if (!go || !go->ActiveInHierarchy()) return 0;
    for (const auto& c : go->Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c.get()); h && n < static_cast<int>(out.size())) out[n++] = h;
    }
    return n;
}

template <class H> bool CanHandle(GameObject* go) {
    std::array<H*, 8> hs;
    return Collect<H>(go, hs) > 0;
}

// Calls fn on every handler of type H on the object; false when there was none.
template <class H, class F> bool Execute(GameObject* go, F&& fn) {
    std::array<H*, 8> hs;
    const int n = Collect<H>(go, hs);
    for (int i = 0; i < n; ++i)
        fn(*hs[i]);
    return n > 0;
}

// The nearest object from `go` upwards (itself included) that handles H.
template <class H> GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->Parent())
        if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Executes on the nearest handler upwards; returns the object that handled it.
template <class H, class F> GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

} // namespace ExecuteEvents
