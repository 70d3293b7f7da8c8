/*
 * Picks the directory for the stores, creates it and guards it with a non-blocking flock. Resolve
 * feeds the environment to Choose, which only computes a path, then has Prepare make the
 * directory; a failure is logged and the path is returned all the same. Lock keeps its state in
 * one descriptor, where -1 means nothing is held.
 */
#include "platform/save/SaveDirectory.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path SaveDirectory::Choose(std::string_view appFolder, const fs::path& overrideDir,
                               const char* xdgDataHome, const char* home) {
    if (!overrideDir.empty()) return overrideDir;
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / appFolder;
    // An empty HOME counts as unset; otherwise the result would be the relative path
    // ".local/share/<app>".
    if (home && *home) return fs::path(home) / ".local" / "share" / appFolder;
    return fs::path(".") / appFolder;
}

bool SaveDirectory::Prepare(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec && fs::is_directory(dir, ec)) return true;
    error = "cannot use " + dir.string() + " as the save directory (" +
            (ec ? ec.message() : std::string("not a directory")) + ")";
    return false;
}

fs::path SaveDirectory::Resolve(std::string_view appFolder, const fs::path& overrideDir) {
    const fs::path dir = Choose(appFolder, overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::string error;
    if (!Prepare(dir, error)) Log::Error("SaveDirectory: ", error);
    return dir;
}

SaveDirectory::Lock::~Lock() {
    Release();
}

void SaveDirectory::Lock::Release() {
    if (fd >= 0) ::close(fd); // closing the last descriptor drops the lock
    fd = -1;
}

SaveDirectory::Lock::Result SaveDirectory::Lock::Acquire(const fs::path& dir, std::string& error) {
    // flock treats a second open of the directory as a rival even within one process, so an
    // earlier lock of this object has to go first.
    Release();
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and holding the
    // lock after this process ends.
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + dir.string() + " to lock it: " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Result::Held;
    // Saved first, because the close in Release may overwrite errno.
    const int why = errno;
    Release();
    if (why == EWOULDBLOCK) {
        error = "another copy of the game is using " + dir.string() + "; close it first";
        return Result::HeldByAnother;
    }
    error = "cannot lock " + dir.string() + ": " + std::strerror(why);
    return Result::Unavailable;
}
