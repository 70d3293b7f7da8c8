/*
 * Parses the arguments and hands them to RunApp, whose result becomes the exit code; bad options
 * exit with 2.
 */
#include "app/App.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseAppOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "jellyline: %s (see --help)\n", error.c_str());
        return 2;
    }
    // Checked after a successful parse, so a bad option next to --help still reports the error.
    if (options->help) {
        std::fputs(AppUsage().c_str(), stdout);
        return 0;
    }
    return RunApp(*options);
}
