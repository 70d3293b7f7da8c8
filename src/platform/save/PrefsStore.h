// PrefsStore: the process-wide small store of integer preferences, a file of its own beside the save.
//
//   PrefsStore::Open(SaveDirectory::PrefsFile(dir));
//   PrefsStore::SetInt("volume", 7);   // seen by GetInt at once...
//   PrefsStore::Flush();               // ...and durable once Flush (or Close) returns
//
// A broken file is moved aside like the save store's. Before Open, GetInt gives defaults and SetInt is
// dropped. Cost: GetInt a hash lookup; Flush one transaction with a disk sync.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

class PrefsStore {
public:
    static bool Open(const std::filesystem::path& file);
    // Flushes, then closes.
    static void Close();
    static bool IsOpen();

    static bool Has(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t fallback);
    static void SetInt(std::string_view key, int32_t value);
    static void Flush();
};
