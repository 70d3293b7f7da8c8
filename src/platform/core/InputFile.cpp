/*
 * Loads a regular file into a string and turns each failure into a false return with a message.
 * The checks run from cheap to costly: file type, reported size, then the read itself, which
 * applies the limit again.
 */
#include "platform/core/InputFile.h"

#include <fstream>
#include <system_error>

bool ReadInputFile(const std::filesystem::path& file, std::string& text, std::string& error,
                   uintmax_t maxBytes) {
    const std::string name = file.string();
    std::error_code ec;
    // The error_code overload reports trouble without throwing; a failed query yields a status for
    // which exists() is false.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        error = name + ": cannot be opened";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = name + ": not a regular file";
        return false;
    }
    const auto tooLarge = [&] {
        error = name + ": larger than " + std::to_string(maxBytes >> 20) + " MB, which no input file may be";
        return false;
    };
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // A failed size query is not fatal, because the loop below enforces the limit on the bytes
    // actually read.
    if (!ec && size > maxBytes) return tooLarge();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be opened";
        return false;
    }
    // Read at most one byte past the limit, in case the file grew since it was measured.
    text.clear();
    if (!ec) text.reserve(static_cast<size_t>(size));
    char buffer[1 << 16];
    // The last, short read sets failbit but still delivers bytes, hence the gcount test. A file of
    // 70000 bytes arrives as 65536, then 4464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > maxBytes) return tooLarge();
    }
    if (in.bad()) {
        error = name + ": cannot be read";
        return false;
    }
    return true;
}
