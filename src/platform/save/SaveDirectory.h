// SaveDirectory: where the stores live, their fixed file names inside it, and the lock that keeps a
// second process off it.
//
//   std::filesystem::path dir = SaveDirectory::Resolve("myapp", options.saveDir);
//   SaveDirectory::Lock lock;
//   if (lock.Acquire(dir, error) == SaveDirectory::Lock::Result::HeldByAnother) { ...say so, stop... }
//   SaveStore::Open(SaveDirectory::SaveFile(dir));
//   PrefsStore::Open(SaveDirectory::PrefsFile(dir));
//
// The directory is the override when given, else $XDG_DATA_HOME/<app> (an absolute XDG_DATA_HOME only),
// else $HOME/.local/share/<app>, else ./<app>. Cost: a few system calls.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class SaveDirectory {
public:
    static constexpr std::string_view SaveFileName = "save.db";
    static constexpr std::string_view PrefsFileName = "prefs.db";

    // The directory, created when missing (failure is logged; the stores then keep defaults).
    static std::filesystem::path Resolve(std::string_view appFolder,
                                         const std::filesystem::path& overrideDir = {});
    // Creates `dir` when missing; false with `error` when it is not a directory and cannot be made one.
    static bool Prepare(const std::filesystem::path& dir, std::string& error);
    // The same choice without touching the disk or the environment.
    static std::filesystem::path Choose(std::string_view appFolder, const std::filesystem::path& overrideDir,
                                        const char* xdgDataHome, const char* home);

    static std::filesystem::path SaveFile(const std::filesystem::path& dir) { return dir / SaveFileName; }
    static std::filesystem::path PrefsFile(const std::filesystem::path& dir) { return dir / PrefsFileName; }

    // An exclusive advisory lock on the directory itself (flock on its descriptor, so no file is made
    // there), held while the Lock lives and by the process only: it goes with the process, killed or not.
    class Lock {
    public:
        enum class Result {
            Held,          // ours until the Lock goes
            HeldByAnother, // another process holds it: do not touch the stores
            Unavailable,   // the directory cannot be locked here (no directory, no lock support)
        };
        Lock() = default;
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        // `error` says why for anything but Held.
        Result Acquire(const std::filesystem::path& dir, std::string& error);
        void Release();

    private:
        int fd = -1;
    };
};
