// SanitizerSupport: lets leak-checked builds (the asan preset) run the GL backend. The GL driver
// keeps some allocations for the life of the process, held by its own globals, and is unloaded
// before the leak check runs — which then reports them as lost. Keeping the driver's libraries
// loaded keeps those blocks reachable. Does nothing in other builds.
#pragma once

namespace SanitizerSupport {
void KeepDriverLoaded(); // call once a GL context exists
}
