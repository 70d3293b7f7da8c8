// InputFile: reads a whole file that came from outside (scene data, scripts) into memory, refusing what
// cannot be one: a directory, a device or pipe (/dev/zero never ends), or a file past a size limit.
//
//   std::string text, error;
//   if (!ReadInputFile(path, text, error)) { Log::Error(error); return false; }  // "path: not a regular
//   file"
//
// Cost: one stat and one read of the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

inline constexpr uintmax_t MaxInputFileBytes = uintmax_t{64} << 20;

// On failure `error` names the file and the problem: missing, not a regular file, too large, unreadable.
bool ReadInputFile(const std::filesystem::path& file, std::string& text, std::string& error,
                   uintmax_t maxBytes = MaxInputFileBytes);
