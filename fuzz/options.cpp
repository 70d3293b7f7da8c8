// Command-line options: one argument per line. Either options come back, or one message says why.
#include "app/AppOptions.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        args.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    std::string error;
    const std::optional<AppOptions> o = ParseAppOptions(args, error);
    if (!o && error.empty()) __builtin_trap();
    if (o && o->dt && !(*o->dt >= 1e-4 && *o->dt <= 1)) __builtin_trap();
    return 0;
}
