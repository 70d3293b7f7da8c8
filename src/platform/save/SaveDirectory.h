// SaveDirectory: where the stores live, and their fixed file names inside it.
//
//   std::filesystem::path dir = SaveDirectory::Resolve(options.saveDir);  // empty override: the default
//   SaveStore::Open(SaveDirectory::SaveFile(dir));
//
// The directory is the override when given, else $XDG_DATA_HOME/jellyline (an absolute XDG_DATA_HOME
// only), else $HOME/.local/share/jellyline, else ./jellyline. Cost: a few system calls.
#pragma once

#include <filesystem>
#include <string_view>

class SaveDirectory {
public:
    static constexpr std::string_view AppFolder = "jellyline";
    static constexpr std::string_view SaveFileName = "save.db";
    static constexpr std::string_view PrefsFileName = "prefs.db";

    // The directory, created when missing (failure is logged; the stores then keep defaults).
    static std::filesystem::path Resolve(const std::filesystem::path& overrideDir = {});
    // The same choice without touching the disk or the environment.
    static std::filesystem::path Choose(const std::filesystem::path& overrideDir, const char* xdgDataHome,
                                        const char* home);

    static std::filesystem::path SaveFile(const std::filesystem::path& dir) { return dir / SaveFileName; }
    static std::filesystem::path PrefsFile(const std::filesystem::path& dir) { return dir / PrefsFileName; }
};
