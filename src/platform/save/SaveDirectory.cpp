/*
 * Choose picks a path from its arguments alone; Resolve feeds it the environment, creates the
 * directory and returns the path even when that failed.
 */
#include "platform/save/SaveDirectory.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

fs::path SaveDirectory::Choose(std::string_view appFolder, const fs::path& overrideDir,
                               const char* xdgDataHome, const char* home) {
    if (!overrideDir.empty()) return overrideDir;
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / appFolder;
    // An empty HOME counts as unset, otherwise the result would be a relative .local/share path.
    if (home && *home) return fs::path(home) / ".local" / "share" / appFolder;
    return fs::path(".") / appFolder;
}

fs::path SaveDirectory::Resolve(std::string_view appFolder, const fs::path& overrideDir) {
    const fs::path dir = Choose(appFolder, overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The second test reuses ec, so the message carries a reason only when a call reported one.
    if (ec || !fs::is_directory(dir, ec))
        Log::Error("SaveDirectory: cannot create ", dir, (ec ? " (" + ec.message() + ")" : std::string()));
    return dir;
}
