// MoveAside: renames a file that is not a valid store, with its SQLite sidecars, to a free timestamped
// name next to it, so that the bytes survive for recovery. Nothing is ever deleted or overwritten.
//
//   MoveAside("/d/save.db")  →  "/d/save.db.broken-20261223-024112" (and "…-wal", "…-shm", "…-journal")
//
// Cost: a few stat and rename calls.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The files SQLite keeps beside a database; each is named "<database><suffix>".
inline constexpr std::array<std::string_view, 3> SqliteSidecarSuffixes = {"-wal", "-shm", "-journal"};

struct MoveAsideResult {
    std::filesystem::path movedTo; // the new name of the file itself
    std::string error;             // empty when the file and every sidecar present were moved
    bool Ok() const { return error.empty(); }
};

MoveAsideResult MoveAside(const std::filesystem::path& file);

// "<file><suffix>"
std::filesystem::path SidecarOf(const std::filesystem::path& file, std::string_view suffix);
