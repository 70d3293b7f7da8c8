/*
 * Checks that a save file the store can't use is moved aside with its bytes intact, and that an
 * empty, working store takes its place. Each entry in BrokenCases builds one kind of damage at the
 * save path. The main test takes a Snapshot before opening, compares it with the files under the
 * new name, then reads the warning and saves into the fresh store. A second test breaks the file
 * repeatedly to show that earlier copies are kept.
 */
#include "platform/save/KeyValueFile.h"
#include "platform/save/SaveStore.h"

#include "SaveTestFiles.h"

#include <functional>
#include <map>

using namespace savetest;

namespace {

class SaveStoreBrokenFileTest : public TempDirTest {
protected:
    void TearDown() override {
        SaveStore::Close();
        TempDirTest::TearDown();
    }
    fs::path File() const { return dir / "save.db"; }
};

// The main file and the sidecars that can hold data. SQLite's "-shm" is left out, as it is only an
// index that can be rebuilt from the WAL.
const std::vector<std::string> Suffixes = {"", "-wal", "-journal"};

// What a path holds: the bytes of a file, or the bytes inside a directory.
std::string Content(const fs::path& p) {
    return fs::is_directory(p) ? "dir:" + ReadBytes(p / "inside") : ReadBytes(p);
}

// Keyed by suffix instead of full path, so that snapshots taken before and after a rename can be
// compared. Missing files get no entry.
std::map<std::string, std::string> Snapshot(const fs::path& file) {
    std::map<std::string, std::string> files;
    for (const auto& suffix : Suffixes)
        if (fs::exists(file.string() + suffix)) files[suffix] = Content(file.string() + suffix);
    return files;
}

// With `keepOpen` the caller receives the connection and must close it. A failed ASSERT only
// leaves this helper, so callers carry on after it.
void RunSql(const fs::path& file, const char* sql, sqlite3** keepOpen = nullptr) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (keepOpen)
        *keepOpen = db;
    else
        sqlite3_close(db);
}

// A real store of several pages, cut to `keep` of its size.
void WriteTruncatedStore(const fs::path& file, double keep) {
    const fs::path whole = file.string() + ".whole";
    {
        // The block ends the store's life before its file is read as plain bytes.
        KeyValueFile store("Maker");
        ASSERT_TRUE(store.Open(whole));
        store.BeginBatch();
        for (int i = 0; i < 400; ++i)
            store.Save("TM_0_" + std::to_string(i), SaveIntList(40, i));
        store.EndBatch();
    }
    const std::string bytes = ReadBytes(whole);
    // Makes sure the store is large enough for the cuts to remove real content.
    ASSERT_GT(bytes.size(), 40000u);
    fs::remove(whole);
    // Keeps the front of the file: 0.5 of 90000 bytes leaves 45000, and 4096 / 90000 leaves about
    // one page of 4096.
    WriteBytes(file, bytes.substr(0, static_cast<size_t>(static_cast<double>(bytes.size()) * keep)));
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const std::vector<BrokenCase> BrokenCases = {
    {"garbage with sidecars",
     [](const fs::path& f) {
         WriteBytes(f, Garbage(8192, 1));
         WriteBytes(f.string() + "-wal", Garbage(3000, 2));
         WriteBytes(f.string() + "-journal", Garbage(512, 3));
     }},
    {"garbage shorter than a header", [](const fs::path& f) { WriteBytes(f, Garbage(50, 4)); }},
    {"text file", [](const fs::path& f) { WriteBytes(f, "GoldAmount=120\n"); }},
    {"store cut in half", [](const fs::path& f) { WriteTruncatedStore(f, 0.5); }},
    {"store cut to its first page", [](const fs::path& f) { WriteTruncatedStore(f, 4096.0 / 90000.0); }},
    {"foreign schema",
     [](const fs::path& f) {
         RunSql(f, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 3);");
     }},
    {"foreign schema, data still in its WAL",
     [](const fs::path& f) {
         const fs::path source = f.string() + ".source";
         sqlite3* db = nullptr;
         // The connection stays open because closing the last one would move the WAL's content
         // into the main file and delete the WAL.
         RunSql(source, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(42);", &db);
         // Copying both files while the source is open gives the state a process leaves when it
         // dies before a checkpoint.
         fs::copy_file(source, f);
         fs::copy_file(source.string() + "-wal", f.string() + "-wal");
         sqlite3_close(db);
         fs::remove(source);
     }},
    {"own marker, other table",
     [](const fs::path& f) {
         // The header carries an id and version but the table has other columns, so a check of the
         // header alone would accept this file.
         RunSql(f,
                "PRAGMA application_id = 1263945265; PRAGMA user_version = 1; CREATE TABLE entries(k, v);");
     }},
    {"directory in its place",
     [](const fs::path& f) {
         fs::create_directory(f);
         WriteBytes(f / "inside", "keep me");
     }},
    {"empty file beside a leftover WAL",
     [](const fs::path& f) {
         // SQLite takes an empty file for a new database, so the leftover WAL is what makes this
         // case special.
         WriteBytes(f, "");
         WriteBytes(f.string() + "-wal", Garbage(4000, 5));
     }},
};

} // namespace

TEST_F(SaveStoreBrokenFileTest, BrokenFileIsMovedAsideAndStoreStartsEmpty) {
    for (const BrokenCase& c : BrokenCases) {
        SCOPED_TRACE(c.name);
        // The previous case ends with the store open, so it is closed before its directory is
        // removed.
        SaveStore::Close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(File());
        // Taken before Open, which may itself change or move the files.
        const auto before = Snapshot(File());
        // Catches a case whose maker failed and left nothing to test.
        ASSERT_FALSE(before.empty());

        const int64_t warnings = Log::Count(LogLevel::Warning);
        ASSERT_TRUE(SaveStore::Open(File()));
        EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);

        const auto broken = BrokenFiles(dir);
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_TRUE(broken[0].filename().string().starts_with("save.db.broken-")) << broken[0];
        const auto after = Snapshot(broken[0]);
        for (const auto& [suffix, bytes] : before) {
            ASSERT_TRUE(after.contains(suffix)) << "moved without its sidecar " << suffix;
            EXPECT_TRUE(after.at(suffix) == bytes) << "bytes changed under the new name: " << suffix;
        }
        std::string warning;
        // Keeps the last warning, which is the one from this case's Open.
        for (const LogLine& line : Log::Lines())
            if (line.level == LogLevel::Warning) warning = line.text;
        EXPECT_NE(warning.find(File().string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(broken[0].string()), std::string::npos) << warning;

        // Defaults now, and the fresh file takes saves.
        EXPECT_EQ(SaveStore::Load("TM_0_1", SaveIntList{}), SaveIntList{});
        SaveStore::Save("after", int32_t{5});
        SaveStore::Close();
        ASSERT_TRUE(SaveStore::Open(File()));
        EXPECT_EQ(SaveStore::Load("after", 0), 5);
        // Still just one more warning: reopening the fresh file raised none.
        EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
    }
}

TEST_F(SaveStoreBrokenFileTest, MovingAsideNeverOverwritesAnEarlierBrokenFile) {
    std::vector<std::string> written;
    // Each round overwrites the working store the previous Open created. The seeds 10, 11 and 12
    // give each round its own garbage.
    for (unsigned i = 0; i < 3; ++i) {
        SaveStore::Close();
        written.push_back(Garbage(5000, 10 + i));
        WriteBytes(File(), written.back());
        ASSERT_TRUE(SaveStore::Open(File()));
    }
    std::vector<std::string> kept;
    for (const auto& p : BrokenFiles(dir))
        kept.push_back(ReadBytes(p));
    // Sorted because the listing order need not match the writing order. Equality then also proves
    // that all three copies exist.
    std::sort(kept.begin(), kept.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(kept, written);
}
