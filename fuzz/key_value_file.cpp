// The key-value file loader, on a whole file image: the first four bytes say how much of the rest is
// the database; what follows that is its write-ahead log. Opening must end in a usable store (a
// damaged file moved aside, any other kept) and loads of every type must answer.
#include "platform/core/Log.h"
#include "platform/save/KeyValueFile.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, removed at exit.
const fs::path& Folder() {
    static const fs::path* folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* f = new fs::path(base / ("jl-fuzz-kvf-" + std::to_string(getpid())));
        fs::create_directories(*f);
        Log::SetQuiet(true);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*folder, ec);
        });
        return f;
    }();
    return *folder;
}

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t split = 0;
    if (size >= 4) std::memcpy(&split, data, 4);
    const uint8_t* image = data + std::min<size_t>(size, 4);
    const size_t rest = size - std::min<size_t>(size, 4);
    const size_t dbSize = rest == 0 ? 0 : split % (rest + 1);

    const fs::path file = Folder() / "save.db";
    Write(file, image, dbSize);
    if (dbSize < rest) Write(fs::path(file.string() + "-wal"), image + dbSize, rest - dbSize);
    {
        KeyValueFile store("Fuzz", CommitSync::Normal);
        store.Open(file);
        store.Load("GoldAmount", uint64_t{0});
        store.Load("prodLine", int32_t{0});
        store.Load("IsTutorialFinished", false);
        store.Load("PL_0", SaveIntList{});
        store.Load("map", SaveIntMap{});
        store.Save("prodLine", int32_t{1});
        store.Save("PL_0", SaveIntList{0, 1, 2});
    }
    for (const auto& entry : fs::directory_iterator(Folder()))
        fs::remove_all(entry.path());
    Log::ClearCapture(); // what this input allocated is freed by its end, so leak checks stay quick
    return 0;
}
