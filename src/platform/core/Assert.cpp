#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

void AssertDetail::Fail(const char* condition, const char* file, int line, const std::string& message) {
    // Straight to stderr: the log may be quiet (tests), and this is the last thing the process says.
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message.c_str());
    std::fflush(stderr);
    std::abort();
}
