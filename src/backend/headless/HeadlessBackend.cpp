#include "backend/Backend.h"

std::unique_ptr<Backend> MakeHeadlessBackend() { return nullptr; }
