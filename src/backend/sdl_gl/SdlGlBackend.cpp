#include "backend/Backend.h"

// Replaced by the window backend; until then the app reports that no window can be opened.
std::unique_ptr<Backend> MakeSdlGlBackend() { return nullptr; }
