// KeyValueFile: a typed key-value store in one SQLite file. SaveStore and PrefsStore are process-wide
// instances; tests and tools may make their own.
//
//   KeyValueFile f("SaveStore");
//   f.Open(dir / "save.db");                         // a broken file is moved aside, never deleted
//   f.Save("coins", uint64_t{120});                  // durable when it returns
//   uint64_t coins = f.Load<uint64_t>("coins", 50);
//   f.BeginBatch(); ...many Saves...; f.EndBatch(); // one transaction, one disk sync
//
// With debug lines printed (Log::Prints), every commit logs "committing N keys, digest D" before it
// starts and "committed" once durable.
//
// Cost: Open checks and reads the whole file into memory (it is small by design). Load is a hash lookup
// and a copy of the value. Save of an unchanged value is a lookup; otherwise one bound upsert, plus a
// commit with a disk sync when no batch is open. Measured (bench/save_store): a 200-key batch about
// 0.5 ms, one Load about 90 ns, Open of 200 keys about 0.6 ms. Not thread-safe: one thread owns a store.
#pragma once

#include "platform/save/SaveValue.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// How a commit reaches the disk. Full: synced at every commit, so it survives a power cut. Normal:
// synced at checkpoints only, so it survives a killed process but a power cut may lose the last commits.
enum class CommitSync { Full, Normal };

class KeyValueFile {
public:
    // `name` prefixes this store's log lines.
    explicit KeyValueFile(std::string name, CommitSync sync = CommitSync::Full);
    ~KeyValueFile();
    KeyValueFile(const KeyValueFile&) = delete;
    KeyValueFile& operator=(const KeyValueFile&) = delete;

    // Binds the store to `file`, opening or creating it. A file that SQLite calls damaged or no database
    // (or whose header or schema is not ours) is renamed to "<file>.broken-<time>" with its sidecars, one
    // warning names both paths, and the store starts empty. A valid file that this process may not write
    // (or whose folder it may not) is read, never moved aside, and its Saves are dropped after one
    // warning. Any other failure (a full disk, an I/O error, a lock) keeps the file: its values are read
    // if they can be, one error says so, and every later batch tries to write again. A link in the
    // file's or a journal's place is neither followed nor moved: nothing is saved.
    // False when no usable file results (Loads give defaults; Saves are dropped with a logged error).
    bool Open(const std::filesystem::path& file);
    // Commits an open batch and closes the file. Later Loads give defaults, Saves are dropped.
    void Close();
    // True between Open and Close, also after DeleteFile (the next Save creates the file again).
    bool IsOpen() const { return !file.empty(); }
    const std::filesystem::path& File() const { return file; }

    // The stored value, or `fallback` when the key is missing or holds another type.
    template <SaveValueType T> T Load(std::string_view key, const T& fallback) const {
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        WarnWrongType(key);
        return fallback;
    }
    // The journal and sync modes the open connection runs in, as SQLite names them ("wal", "full");
    // empty while not connected.
    struct Modes {
        std::string journal, synchronous;
    };
    Modes CurrentModes() const;

    // True when `key` holds a value of any type.
    bool Has(std::string_view key) const { return values.find(key) != values.end(); }
    // Writes `value` under `key`, replacing any earlier value of any type.
    void Save(std::string_view key, SaveValue value);
    // Removes `key`; later Loads give their default. A missing key changes nothing.
    void Remove(std::string_view key);

    // Deletes the file and its sidecars; Loads give defaults until a later Save creates a fresh file.
    void DeleteFile();

    // Every Save between the outermost BeginBatch and its EndBatch is one transaction, durable when that
    // EndBatch returns. Nestable; inner pairs only count.
    void BeginBatch() { ++batchDepth; }
    void EndBatch();

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    enum class Health { Ours, Empty, Broken, Unreadable };
    // Refused: a link or odd entry in the store's place, neither followed nor moved.
    enum class Verdict { Usable, Broken, Unusable, Refused };

    bool Connect();
    Verdict Attach(std::string& problem);
    Verdict AttachReadOnly(std::string& problem);
    bool ReadOnce(std::string& problem, bool& logUnseen);
    void KeepUnwritable(const std::string& problem);
    Health Inspect(std::string& problem);
    bool Configure(bool empty, std::string& problem);
    int ReadAll(std::string& problem);
    bool PrepareStatements(std::string& problem);
    void Disconnect();
    bool Step(sqlite3_stmt* statement);
    bool Write(std::string_view key, const SaveValue& value);
    bool OpenTransaction(); // inside a batch: connects and begins once
    void Commit();
    void Fail(std::string_view what);
    void WarnWrongType(std::string_view key) const;
    std::string Digest() const;

    std::string name;
    CommitSync sync;
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::unordered_map<std::string, SaveValue, KeyHash, std::equal_to<>> values; // what the file holds
    std::vector<uint8_t> blob;                                                   // reused encoding buffer
    std::string lastError;
    int batchDepth = 0;
    bool inTransaction = false;
    bool connectFailed = false; // no retry on every Save until the next Open or DeleteFile
    bool failureLogged = false; // one error line per run of failures
    bool droppedLogged = false;
    bool readOnly = false;       // the file may not be written: values were read once, Saves are dropped
    bool retryWrites = false;    // the file could not be written (no damage): each batch tries again
    bool triedThisBatch = false; // one such try per batch
    bool batchDropped = false;   // the batch could not begin: its other Saves are dropped too
};
