// SaveStore: the process-wide persistent store of progress, reached through static calls.
//
//   SaveStore::Open(SaveDirectory::SaveFile(dir));     // the app, once; tests with a temp file
//   SaveStore::Save("coins", coins);                   // durable when it returns
//   int level = SaveStore::Load("level", 0);           // the default's type picks the stored type
//   { SaveStore::Batch batch; ...Saves... }            // one transaction, durable at the outermost end
//
// Value types: int32_t, uint64_t, bool, std::vector<int32_t>, std::map<int32_t, int32_t>. A key holding
// another type loads as the default. Before Open, Loads give defaults and Saves are dropped.
// Cost: see KeyValueFile (Load is a hash lookup; an unbatched Save that changes a value syncs the disk).
#pragma once

#include "platform/save/KeyValueFile.h"
#include "platform/save/SaveValue.h"

#include <filesystem>
#include <string_view>

class SaveStore {
public:
    // Opens or creates the store's file; a broken file is moved aside (see KeyValueFile::Open).
    static bool Open(const std::filesystem::path& file);
    static void Close();
    // True between Open and Close, also after DeleteFile.
    static bool IsOpen();
    static const std::filesystem::path& File();

    template <SaveValueType T> static void Save(std::string_view key, T value) {
        Store().Save(key, SaveValue(std::in_place_type<T>, std::move(value)));
    }
    template <SaveValueType T> static T Load(std::string_view key, const T& fallback) {
        return Store().Load(key, fallback);
    }
    // Removes the key (durable when it returns, or with the batch); later Loads give their default.
    static void Remove(std::string_view key) { Store().Remove(key); }
    // Deletes the file: every later Load gives its default until a Save creates the file again.
    static void DeleteFile();

    // Groups every Save in its scope into one transaction; nestable.
    class Batch {
    public:
        [[nodiscard]] Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

private:
    static KeyValueFile& Store();
};
