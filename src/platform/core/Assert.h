// JL_ASSERT: a check for programmer errors — a caller breaking a function's contract, such as a
// negative index into the rope simulation. Builds without NDEBUG (the dev preset) print the message
// with the place and abort; other builds compile the check away without evaluating it, so the code
// after it must still leave things safe.
//
//   JL_ASSERT(index >= 0, "PlaceCollider: negative index ", index);
//   if (index < 0) return;
//
// Bad data (scene data, saves) and failed I/O are not programmer errors: they log a warning and go
// on with safe defaults.
#pragma once

#include "platform/core/Log.h"

namespace AssertDetail {
[[noreturn]] void Fail(const char* condition, const char* file, int line, const std::string& message);
} // namespace AssertDetail

#ifndef NDEBUG
#define JL_ASSERT(condition, ...)                                                                            \
    ((condition) ? void(0) : ::AssertDetail::Fail(#condition, __FILE__, __LINE__, ::Log::Concat(__VA_ARGS__)))
#else
#define JL_ASSERT(condition, ...) ((void)sizeof(condition))
#endif
