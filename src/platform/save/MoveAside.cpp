/*
 * Picks one unused target name, then renames the main file and after it each sidecar to that name
 * plus the same suffix, so the moved set still belongs together as one database. A failed rename
 * of the main file ends the work before any sidecar moves. A failed sidecar is noted in the result
 * and the remaining ones are still tried.
 */
#include "platform/save/MoveAside.h"

#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p) {
    std::error_code ec;
    // Looks at the link itself, so a dangling symlink still counts as existing and its name as
    // taken.
    return fs::exists(fs::symlink_status(p, ec));
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name that neither exists nor has sidecars, so no rename can replace anything.
fs::path FreeName(const fs::path& file) {
    const std::string base = file.string() + ".broken-" + Timestamp();
    // The timestamp counts whole seconds, so a second move within one second gets "-2", the next
    // "-3".
    for (int n = 1;; ++n) {
        fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool taken = Exists(candidate);
        for (std::string_view suffix : SqliteSidecarSuffixes)
            taken = taken || Exists(SidecarOf(candidate, suffix));
        if (!taken) return candidate;
    }
}

} // namespace

fs::path SidecarOf(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

MoveAsideResult MoveAside(const fs::path& file) {
    MoveAsideResult result;
    result.movedTo = FreeName(file);
    std::error_code ec;
    // The main file may be missing while sidecars remain; those still move.
    if (Exists(file)) {
        fs::rename(file, result.movedTo, ec);
        if (ec) {
            result.error = "cannot rename " + file.string() + ": " + ec.message();
            return result;
        }
    }
    for (std::string_view suffix : SqliteSidecarSuffixes) {
        const fs::path sidecar = SidecarOf(file, suffix);
        if (!Exists(sidecar)) continue;
        fs::rename(sidecar, SidecarOf(result.movedTo, suffix), ec);
        if (ec) result.error = "cannot rename " + sidecar.string() + ": " + ec.message();
    }
    return result;
}
