// The one place that includes <coroutine>, so a toolchain that lacks it needs one shim here.
#pragma once

#include <coroutine>
