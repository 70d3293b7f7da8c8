// ContainerBake: the bake routine of a container. It takes the oldest `piecesPerSellable` pieces out
// of the pile at once (so concurrent bakes never share one), creates the sellable hidden at the
// spawn point, glides the pieces to the merge point over `bakingSpeed` seconds, destroys them, then
// shows the sellable and sends it into the backpack (half a second's flight).
//
//   container.StartRoutine(BakeRoutine(container, merge, spawn, [](Sellable* s) { ... }));
//
// Container::StartBaking checks that there is something to bake and room for it first.
// Cost: one position write per gliding piece per frame.
#pragma once

#include "platform/core/Routine.h"

#include <functional>
#include <glm/vec3.hpp>

class Container;
class Sellable;

Routine BakeRoutine(Container& container, glm::vec3 mergePoint, glm::vec3 spawnPoint,
                    std::function<void(Sellable*)> onComplete);
