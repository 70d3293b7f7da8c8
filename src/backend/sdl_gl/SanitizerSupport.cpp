/*
 * In address-sanitized builds, walks the shared objects loaded in the process and pins those whose
 * path contains a graphics-driver name fragment; elsewhere the function is empty.
 */
#include "backend/sdl_gl/SanitizerSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace SanitizerSupport {
void KeepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && *name &&
                (std::strstr(name, "dri") || std::strstr(name, "LLVM") || std::strstr(name, "mesa") ||
                 std::strstr(name, "glapi") || std::strstr(name, "gallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE); // pinned: its globals stay readable
            // Zero lets the walk go on; a non-zero value would end it here.
            return 0;
        },
        nullptr);
}
} // namespace SanitizerSupport
#else
namespace SanitizerSupport {
void KeepDriverLoaded() {}
} // namespace SanitizerSupport
#endif
