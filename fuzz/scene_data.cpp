// Scene data: any text must give either the data or one message naming the field.
#include "scene/SceneData.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SceneData out;
    std::string error;
    const bool ok =
        ParseSceneData(std::string_view(reinterpret_cast<const char*>(data), size), "level.json", out, error);
    if (!ok && error.empty()) __builtin_trap();
    if (!ok && error.rfind("level.json: ", 0) != 0) __builtin_trap();
    return 0;
}
