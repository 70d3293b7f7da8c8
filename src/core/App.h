// App: runs the game — opens the stores, builds the scene, drives the frame loop on a backend,
// and makes sure the focus-loss save runs exactly once on the way out.
#pragma once

#include "core/AppOptions.h"

// Returns the process exit code: 0 on success, 1 when the platform fails, 3 on bad scene data.
int RunApp(const AppOptions& options);
