// SaveDirectory: where the stores live, and their fixed file names inside it.
//
//   std::filesystem::path dir = SaveDirectory::Resolve("myapp", options.saveDir);
//   SaveStore::Open(SaveDirectory::SaveFile(dir));
//   PrefsStore::Open(SaveDirectory::PrefsFile(dir));
//
// The directory is the override when given, else $XDG_DATA_HOME/<app> (an absolute XDG_DATA_HOME only),
// else $HOME/.local/share/<app>, else ./<app>. Cost: a few system calls.
#pragma once

#include <filesystem>
#include <string_view>

class SaveDirectory {
public:
    static constexpr std::string_view SaveFileName = "save.db";
    static constexpr std::string_view PrefsFileName = "prefs.db";

    // The directory, created when missing (failure is logged; the stores then keep defaults).
    static std::filesystem::path Resolve(std::string_view appFolder,
                                         const std::filesystem::path& overrideDir = {});
    // The same choice without touching the disk or the environment.
    static std::filesystem::path Choose(std::string_view appFolder, const std::filesystem::path& overrideDir,
                                        const char* xdgDataHome, const char* home);

    static std::filesystem::path SaveFile(const std::filesystem::path& dir) { return dir / SaveFileName; }
    static std::filesystem::path PrefsFile(const std::filesystem::path& dir) { return dir / PrefsFileName; }
};
