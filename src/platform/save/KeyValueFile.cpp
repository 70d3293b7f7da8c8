#include "platform/save/KeyValueFile.h"

#include "platform/core/Log.h"
#include "platform/save/MoveAside.h"
#include "platform/save/SaveValueCodec.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Marks our files in the SQLite header ("KVF1"), so another program's database is never taken for ours.
constexpr int64_t ApplicationId = 0x4B564631;
constexpr int64_t FormatVersion = 1;
constexpr const char* ExpectedColumns = "key,type,value";

constexpr const char* CreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " value) WITHOUT ROWID;"
    "PRAGMA application_id = 1263945265;" // ApplicationId
    "PRAGMA user_version = 1;"            // FormatVersion
    "COMMIT;";
static_assert(ApplicationId == 1263945265);

constexpr const char* UpsertSql =
    "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Runs `sql` and hands back the first column of its first row as text (empty when there is no row).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    out.clear();
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        if (const auto* text = sqlite3_column_text(statement, 0)) out = reinterpret_cast<const char*>(text);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    std::string text;
    const int rc = QueryText(db, sql, text);
    out = rc == SQLITE_OK && !text.empty() ? std::stoll(text) : 0;
    return rc;
}

// Only SQLite's own word that a file is damaged or no database makes it broken. Anything else (a full
// disk, an I/O error, a lock, no memory) is trouble of the moment, and the file is kept as it is.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db && sqlite3_errcode(db) == rc && text != sqlite3_errmsg(db))
        text += std::string(": ") + sqlite3_errmsg(db);
    return text;
}

// Writing a store also makes its journal files beside it, so the folder must take new files too.
bool CanWrite(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 &&
           faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Why the store's own name or one of its journals' names holds something the game would not write
// through: a link (to anything) there, or a journal that is no regular file. Empty when all is well.
std::string PlantedEntry(const fs::path& file) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec))) return file.string() + " is a symbolic link";
    for (std::string_view suffix : SqliteSidecarSuffixes) {
        const fs::path sidecar = SidecarOf(file, suffix);
        const fs::file_status status = fs::symlink_status(sidecar, ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            return sidecar.string() +
                   (fs::is_symlink(status) ? " is a symbolic link" : " is not a regular file");
    }
    return {};
}

uintmax_t SizeOf(const fs::path& p) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(p, ec);
    return ec ? 0 : size;
}

// Why the file's first bytes rule it out as a store, or nothing when SQLite has to look further.
std::string HeaderProblem(const fs::path& file) {
    static constexpr char Magic[] = "SQLite format 3"; // with its terminating zero: 16 bytes
    constexpr size_t HeaderSize = 100, ApplicationIdOffset = 68;
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, HeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), HeaderSize);
    const auto got = static_cast<size_t>(in.gcount());
    if (!in && !in.eof()) return "unreadable";
    if (got == 0) {
        for (std::string_view suffix : SqliteSidecarSuffixes)
            if (SizeOf(SidecarOf(file, suffix)) > 0)
                return "empty file beside a leftover " + std::string(suffix.substr(1));
        return {};
    }
    if (got < HeaderSize || std::memcmp(header.data(), Magic, sizeof Magic) != 0)
        return "not a database file";
    const unsigned char* id = header.data() + ApplicationIdOffset;
    const int64_t appId = int64_t(id[0]) << 24 | id[1] << 16 | id[2] << 8 | id[3];
    // Zero: not yet marked (a store being created, its marker still in the log) or another program's.
    if (appId != 0 && appId != ApplicationId) return "a database of another kind";
    return {};
}

} // namespace

KeyValueFile::KeyValueFile(std::string name, CommitSync sync) : name(std::move(name)), sync(sync) {
    // The destructor may log; touching the log first makes its state outlive a static store.
    Log::Count(LogLevel::Debug);
}

KeyValueFile::~KeyValueFile() {
    Close();
}

bool KeyValueFile::Open(const fs::path& path) {
    Close();
    file = path;
    if (Connect()) return true;
    if (retryWrites) return SizeOf(file) > 0; // bound: each batch tries to write again
    file.clear();
    return false;
}

void KeyValueFile::Close() {
    if (inTransaction) Commit();
    Disconnect();
    values.clear();
    file.clear();
    connectFailed = false;
    failureLogged = false;
    readOnly = false;
    retryWrites = false;
    triedThisBatch = false;
}

void KeyValueFile::DeleteFile() {
    if (inTransaction) Step(rollback);
    inTransaction = false;
    Disconnect();
    values.clear();
    connectFailed = false;
    readOnly = false;
    retryWrites = false;
    if (file.empty()) return;

    std::string failures;
    auto remove = [&](const fs::path& p) {
        std::error_code ec;
        fs::remove(p, ec);
        if (ec) failures.append(" ").append(p.string()).append(": ").append(ec.message());
    };
    remove(file);
    for (std::string_view suffix : SqliteSidecarSuffixes)
        remove(SidecarOf(file, suffix));
    if (failures.empty())
        Log::Info(name, ": deleted ", file);
    else
        Log::Error(name, ": could not delete all of ", file, ":", failures);
}

void KeyValueFile::Save(std::string_view key, SaveValue value) {
    if (file.empty()) {
        if (!droppedLogged) Log::Info(name, ": not open; saves are dropped");
        droppedLogged = true;
        return;
    }
    if (readOnly) return; // said once when opened
    if (auto it = values.find(key); it != values.end() && it->second == value) return;
    if (batchDepth == 0) {
        // A batch of one: every commit goes through Commit.
        BeginBatch();
        Save(key, std::move(value));
        EndBatch();
        return;
    }
    if (!OpenTransaction()) return;
    if (!Write(key, value)) return;
    if (auto it = values.find(key); it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
}

void KeyValueFile::Remove(std::string_view key) {
    if (file.empty() || readOnly) return;
    auto it = values.find(key);
    if (it == values.end()) return;
    if (batchDepth == 0) {
        BeginBatch();
        Remove(key);
        EndBatch();
        return;
    }
    if (!OpenTransaction()) return;
    sqlite3_bind_text(erase, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool ok = Step(erase);
    sqlite3_clear_bindings(erase);
    if (!ok) {
        Fail("cannot remove \"" + std::string(key) + "\" (" + lastError + ")");
        return;
    }
    values.erase(it);
}

bool KeyValueFile::OpenTransaction() {
    if (!db) {
        // Once per batch: a disk that was full or failing may take writes again.
        if (connectFailed || triedThisBatch) return false;
        triedThisBatch = true;
        const bool retrying = retryWrites;
        if (!Connect()) return false;
        if (retrying) Log::Info(name, ": ", file, " can be written again; saving");
    }
    if (batchDropped) return false;
    if (batchDepth > 0 && !inTransaction) {
        // Key by key, each write would wait out the same lock again.
        if (!Step(begin)) {
            batchDropped = true;
            Fail("cannot begin a save to " + file.string() + " (" + lastError +
                 "); it is dropped, trying again at the next save");
            return false;
        }
        inTransaction = true;
    }
    return true;
}

void KeyValueFile::EndBatch() {
    if (batchDepth == 0) {
        Log::Error(name, ": EndBatch without BeginBatch");
        return;
    }
    if (--batchDepth > 0) return;
    triedThisBatch = false;
    batchDropped = false;
    if (inTransaction) Commit();
}

// Opens the bound file, moving it aside first when it is not a valid store.
bool KeyValueFile::Connect() {
    std::string problem;
    const Verdict verdict = Attach(problem);
    if (verdict == Verdict::Usable) {
        connectFailed = false;
        retryWrites = false;
        failureLogged = false;
        return true;
    }
    Disconnect();
    if (verdict == Verdict::Refused) {
        connectFailed = true;
        Fail(problem + "; the game neither follows nor moves it, and nothing is saved");
        return false;
    }
    if (verdict == Verdict::Unusable) {
        if (!retryWrites) KeepUnwritable(problem);
        return false;
    }
    connectFailed = true;

    const MoveAsideResult moved = MoveAside(file);
    if (!moved.Ok()) {
        Log::Error(name, ": ", file, " is not a valid store (", problem, ") and could not be moved aside (",
                   moved.error, "); nothing is saved");
        return false;
    }
    Log::Warning(name, ": ", file, " is not a valid store (", problem, "); moved it to ", moved.movedTo,
                 " and starting empty");
    if (Attach(problem) == Verdict::Usable) {
        connectFailed = false;
        return true;
    }
    Disconnect();
    connectFailed = false;
    retryWrites = true;
    Fail("cannot create " + file.string() + " (" + problem + "); nothing is saved until it can be, " +
         "trying again at the next save");
    return false;
}

// The file could not be opened for writing for a reason that is no damage. Its progress is read if it
// can be, and each later batch tries to write again; a file that cannot even be read is never written
// this run, since the game's state would then start from defaults and replace the progress in it.
void KeyValueFile::KeepUnwritable(const std::string& problem) {
    if (SizeOf(file) == 0) {
        retryWrites = true;
        Fail("cannot create " + file.string() + " (" + problem + "); nothing is saved until it can be, " +
             "trying again at the next save");
        return;
    }
    std::string readProblem;
    bool logUnseen = false;
    if (ReadOnce(readProblem, logUnseen)) {
        // Read past a log that holds commits, the values may be older than the file: never write them.
        retryWrites = !logUnseen || SizeOf(SidecarOf(file, "-wal")) == 0;
        connectFailed = !retryWrites;
        Fail("cannot write " + file.string() + " (" + problem + "); progress is loaded from it (" +
             std::to_string(values.size()) + " keys) but not saved" +
             (retryWrites ? ", trying again at the next save" : ""));
        return;
    }
    connectFailed = true;
    Fail("cannot open " + file.string() + " (" + problem + "); the file is kept as it is, nothing is saved");
}

KeyValueFile::Verdict KeyValueFile::Attach(std::string& problem) {
    problem = PlantedEntry(file);
    if (!problem.empty()) return Verdict::Refused;
    const bool existed = Exists(file);
    if (existed) {
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
            problem = "not a regular file";
            return Verdict::Broken;
        }
        // Judge by the header first where possible: SQLite, once it opens a file, may drop journals that
        // do not fit it, and those are kept with the file.
        problem = HeaderProblem(file);
        if (!problem.empty()) return Verdict::Broken;
        if (!CanWrite(file)) return AttachReadOnly(problem);
    }

    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        problem = Describe(db, rc);
        return existed && IsDamage(rc) ? Verdict::Broken : Verdict::Unusable;
    }
    // Until the file is known to be ours, closing must not checkpoint or remove its journal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 2000);

    const Health health = Inspect(problem);
    if (health == Health::Broken) return Verdict::Broken;
    if (health == Health::Unreadable) return Verdict::Unusable;
    if (!Configure(health == Health::Empty, problem)) return Verdict::Unusable;
    rc = ReadAll(problem);
    if (rc != SQLITE_OK) return IsDamage(rc) ? Verdict::Broken : Verdict::Unusable;
    if (!PrepareStatements(problem)) return Verdict::Unusable;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    const Modes modes = CurrentModes();
    Log::Info(name, health == Health::Empty ? ": created " : ": opened ", file, " (", values.size(),
              " keys, journal ", modes.journal, ", synchronous ", modes.synchronous, ")");
    return Verdict::Usable;
}

KeyValueFile::Modes KeyValueFile::CurrentModes() const {
    Modes modes;
    if (!db) return modes;
    QueryText(db, "PRAGMA journal_mode", modes.journal);
    int64_t level = -1;
    QueryInt(db, "PRAGMA synchronous", level);
    static constexpr const char* Levels[] = {"off", "normal", "full", "extra"};
    modes.synchronous = level >= 0 && level <= 3 ? Levels[level] : std::to_string(level);
    return modes;
}

// A file we may not write is read once and left alone: a permission problem is no damage, so nothing
// that fails here moves it aside.
KeyValueFile::Verdict KeyValueFile::AttachReadOnly(std::string& problem) {
    bool logUnseen = false;
    if (!ReadOnce(problem, logUnseen)) {
        problem = "read-only, and unreadable: " + problem;
        return Verdict::Unusable;
    }
    readOnly = true;
    Log::Warning(name, ": ", file, " is read-only; progress is loaded from it (", values.size(),
                 " keys) but not saved");
    return Verdict::Usable;
}

// Reads the values without writing anything: first as a reader that sees a leftover log (needs its -shm
// or the right to make one), then as an unchanging file (`logUnseen`: the log, if any, not read).
bool KeyValueFile::ReadOnce(std::string& problem, bool& logUnseen) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '?' || c == '#' || c == '%') {
            static constexpr char Hex[] = "0123456789abcdef";
            uri += '%';
            uri += Hex[static_cast<unsigned char>(c) >> 4];
            uri += Hex[c & 15];
        } else {
            uri += c;
        }
    }
    for (const char* mode : {"?mode=ro", "?mode=ro&immutable=1"}) {
        int rc = sqlite3_open_v2((uri + mode).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            const Health health = Inspect(problem);
            rc = health == Health::Ours ? ReadAll(problem) : SQLITE_OK;
            if (health != Health::Broken && health != Health::Unreadable && rc == SQLITE_OK) {
                Disconnect();
                logUnseen = std::string_view(mode).find("immutable") != std::string_view::npos;
                return true;
            }
        } else {
            problem = Describe(db, rc);
        }
        Disconnect();
        values.clear();
    }
    return false;
}

KeyValueFile::Health KeyValueFile::Inspect(std::string& problem) {
    auto failed = [&](int rc) {
        problem = Describe(db, rc);
        return IsDamage(rc) ? Health::Broken : Health::Unreadable;
    };
    int64_t appId = 0, tables = 0, version = 0;
    if (int rc = QueryInt(db, "PRAGMA application_id", appId)) return failed(rc);
    if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", tables)) return failed(rc);
    if (appId != ApplicationId) {
        if (appId == 0 && tables == 0) return Health::Empty;
        problem = "a database of another kind";
        return Health::Broken;
    }
    if (int rc = QueryInt(db, "PRAGMA user_version", version)) return failed(rc);
    if (version != FormatVersion) {
        problem = "unknown format version " + std::to_string(version);
        return Health::Broken;
    }
    std::string text;
    if (int rc = QueryText(db,
                           "SELECT group_concat(name, ',') FROM"
                           " (SELECT name FROM pragma_table_info('entries') ORDER BY cid)",
                           text))
        return failed(rc);
    if (text != ExpectedColumns) {
        problem = "missing or altered entries table";
        return Health::Broken;
    }
    if (int rc = QueryText(db, "PRAGMA quick_check", text)) return failed(rc);
    if (text != "ok") {
        problem = "damaged: " + text;
        return Health::Broken;
    }
    return Health::Ours;
}

// WAL, and by default synchronous=FULL: each commit syncs the log, so a returned Save survives a killed
// process and a power cut alike. The game commits once per focus loss, so the sync is paid rarely.
bool KeyValueFile::Configure(bool empty, std::string& problem) {
    std::string mode;
    if (int rc = QueryText(db, "PRAGMA journal_mode = WAL", mode)) {
        problem = Describe(db, rc);
        return false;
    }
    if (mode != "wal") Log::Info(name, ": ", file, " runs in journal mode ", mode);
    const char* syncPragma =
        sync == CommitSync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
    if (int rc = sqlite3_exec(db, syncPragma, nullptr, nullptr, nullptr)) {
        problem = Describe(db, rc);
        return false;
    }
    if (!empty) return true;
    if (int rc = sqlite3_exec(db, CreateSchema, nullptr, nullptr, nullptr)) {
        problem = Describe(db, rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

int KeyValueFile::ReadAll(std::string& problem) {
    values.clear();
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM entries", -1, &rows, nullptr);
    int skipped = 0;
    while (rc == SQLITE_OK) {
        if ((rc = sqlite3_step(rows)) != SQLITE_ROW) break;
        rc = SQLITE_OK;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        const int keyBytes = sqlite3_column_bytes(rows, 0);
        const int64_t kind = sqlite3_column_int64(rows, 1);
        const int64_t integer = sqlite3_column_int64(rows, 2);
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(rows, 2));
        const size_t bytes = data ? static_cast<size_t>(sqlite3_column_bytes(rows, 2)) : 0;
        const bool typeMatches = IsBlobKind(static_cast<SaveValueKind>(kind))
                                     ? sqlite3_column_type(rows, 2) != SQLITE_INTEGER
                                     : sqlite3_column_type(rows, 2) == SQLITE_INTEGER;
        std::optional<SaveValue> value;
        if (key && typeMatches && kind >= INT32_MIN && kind <= INT32_MAX)
            value = DecodeValue(static_cast<int32_t>(kind), integer, std::span<const uint8_t>(data, bytes));
        if (value)
            values.insert_or_assign(std::string(key, static_cast<size_t>(keyBytes)), std::move(*value));
        else
            ++skipped;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) problem = Describe(db, rc);
    sqlite3_finalize(rows);
    if (rc == SQLITE_OK && skipped > 0)
        Log::Warning(name, ": ", file, " holds ", skipped,
                     " unreadable entries; their keys load as defaults");
    return rc;
}

bool KeyValueFile::PrepareStatements(std::string& problem) {
    auto prepare = [&](const char* sql, sqlite3_stmt*& out) {
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
        if (rc != SQLITE_OK) problem = Describe(db, rc);
        return rc == SQLITE_OK;
    };
    return prepare(UpsertSql, upsert) && prepare("DELETE FROM entries WHERE key = ?1", erase) &&
           prepare("BEGIN IMMEDIATE", begin) && prepare("COMMIT", commit) && prepare("ROLLBACK", rollback);
}

void KeyValueFile::Disconnect() {
    for (sqlite3_stmt** statement : {&upsert, &erase, &begin, &commit, &rollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
    inTransaction = false;
}

bool KeyValueFile::Step(sqlite3_stmt* statement) {
    if (!statement) return false;
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError = Describe(db, rc);
    sqlite3_reset(statement);
    return ok;
}

bool KeyValueFile::Write(std::string_view key, const SaveValue& value) {
    const SaveValueKind kind = KindOf(value);
    sqlite3_bind_text(upsert, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, static_cast<int>(kind));
    if (!IsBlobKind(kind)) {
        sqlite3_bind_int64(upsert, 3, EncodeInteger(value));
    } else {
        EncodeBlob(value, blob);
        if (blob.empty())
            sqlite3_bind_zeroblob(upsert, 3, 0);
        else
            sqlite3_bind_blob(upsert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
    }
    const bool ok = Step(upsert);
    sqlite3_clear_bindings(upsert);
    if (!ok) Fail("cannot save \"" + std::string(key) + "\" (" + lastError + ")");
    return ok;
}

void KeyValueFile::Commit() {
    inTransaction = false;
    // With debug lines on, each commit names the state it makes durable, so that a test killing the
    // process can tell which state the file must hold: this one, once committed, or the one before.
    const bool announce = Log::Prints(LogLevel::Debug);
    if (announce) Log::Debug(name, ": committing ", values.size(), " keys, digest ", Digest());
    if (Step(commit)) {
        if (announce) Log::Debug(name, ": committed");
        if (failureLogged) Log::Info(name, ": ", file, " takes saves again");
        failureLogged = false;
        return;
    }
    const std::string why = lastError;
    Step(rollback);
    Fail("cannot commit a save to " + file.string() + " (" + why +
         "); the file keeps the one before, trying again at the next save");
    std::string problem;
    ReadAll(problem); // back to what the file holds, so that unchanged-value skipping stays right
}

// FNV-1a over the entries in key order, each as its key, a zero byte, the kind (4 bytes), and the
// stored integer (8 bytes) or the blob's length (8 bytes) and bytes, little-endian: what the file's rows
// hold.
std::string KeyValueFile::Digest() const {
    std::vector<const decltype(values)::value_type*> entries;
    entries.reserve(values.size());
    for (const auto& entry : values)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&](const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            hash ^= static_cast<const uint8_t*>(data)[i];
            hash *= 1099511628211ull;
        }
    };
    auto mixInt = [&](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const auto byte = static_cast<uint8_t>(v >> (8 * i));
            mix(&byte, 1);
        }
    };
    std::vector<uint8_t> bytes;
    for (const auto* entry : entries) {
        mix(entry->first.data(), entry->first.size() + 1); // with its terminating zero
        const SaveValueKind kind = KindOf(entry->second);
        mixInt(static_cast<uint32_t>(kind), 4);
        if (IsBlobKind(kind)) {
            EncodeBlob(entry->second, bytes);
            mixInt(bytes.size(), 8);
            mix(bytes.data(), bytes.size());
        } else {
            mixInt(static_cast<uint64_t>(EncodeInteger(entry->second)), 8);
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void KeyValueFile::Fail(std::string_view what) {
    if (!failureLogged) Log::Error(name, ": ", what);
    failureLogged = true;
}

void KeyValueFile::WarnWrongType(std::string_view key) const {
    Log::Warning(name, ": \"", key, "\" holds a value of another type; the default is used");
}
