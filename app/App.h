// App: runs the game — opens the stores, builds the scene, drives the frame loop on a backend,
// and makes sure the focus-loss save runs exactly once on the way out.
#pragma once

#include "app/AppOptions.h"

#include <functional>

class Scene;

// Returns the process exit code: 0 on success, 1 when the platform fails, 3 on bad scene data.
// `onSceneBuilt` lets tests add objects to the game's scene before the first frame.
int RunApp(const AppOptions& options, const std::function<void(Scene&)>& onSceneBuilt = {});
