/*
 * Exercises the save store through its static calls: typed round trips, defaults, batches,
 * deletion and removal. Tests save and load in one session, then often close and reopen the same
 * path, so that the second read depends on what reached the file. Row counts come from a separate
 * SQLite connection, which tells committed data apart from what the running store can already see.
 * The open store is shared by the whole process, so the fixture closes it after each test.
 */
#include "platform/save/SaveStore.h"

#include "SaveTestFiles.h"

#include <climits>

using namespace savetest;

namespace {

class SaveStoreTest : public TempDirTest {
protected:
    // The store must let go of its file before the base class deletes the directory, and several
    // tests end with it still open.
    void TearDown() override {
        SaveStore::Close();
        TempDirTest::TearDown();
    }
    // A function, because dir is not set until SetUp runs.
    fs::path File() const { return dir / "save.db"; }
};

struct RoundTripCase {
    const char* key;
    SaveValue value;
    SaveValue fallback; // same type, different value: proves the stored one came back
};

// Visiting unwraps the variant, so Save is called with the concrete type held, as game code would
// call it.
void SaveVariant(const char* key, const SaveValue& value) {
    std::visit([&](const auto& v) { SaveStore::Save(key, v); }, value);
}

// The type held by the fallback picks which Load is called. The result is wrapped again, so
// comparing it with the saved variant checks the type as well as the value.
SaveValue LoadLike(const char* key, const SaveValue& fallback) {
    return std::visit([&](const auto& f) { return SaveValue(SaveStore::Load(key, f)); }, fallback);
}

} // namespace

TEST_F(SaveStoreTest, EveryValueTypeRoundTrips) {
    // The edges matter most here: 1 << 63 is one more than a signed 64-bit integer can hold, and
    // SQLite's integers are signed, so large unsigned values must survive that. Empty containers
    // must come back empty and not as the fallback.
    const std::vector<RoundTripCase> cases = {
        {"int", int32_t{7}, int32_t{0}},
        {"int min", int32_t{INT32_MIN}, int32_t{0}},
        {"int max", int32_t{INT32_MAX}, int32_t{0}},
        {"u64", uint64_t{50}, uint64_t{0}},
        {"u64 max", uint64_t{UINT64_MAX}, uint64_t{1}},
        {"u64 top bit", uint64_t{1} << 63, uint64_t{1}},
        {"bool true", true, false},
        {"bool false", false, true},
        {"list", SaveIntList{3, -1, 0, INT32_MAX, INT32_MIN}, SaveIntList{9}},
        {"empty list", SaveIntList{}, SaveIntList{9}},
        {"map", SaveIntMap{{-5, 1}, {0, INT32_MIN}, {12, 40}}, SaveIntMap{{1, 1}}},
        {"empty map", SaveIntMap{}, SaveIntMap{{1, 1}}},
        {"", int32_t{3}, int32_t{0}},
        {"PL_{0} 等级", int32_t{11}, int32_t{0}},
    };
    ASSERT_TRUE(SaveStore::Open(File()));
    for (const auto& c : cases)
        SaveVariant(c.key, c.value);
    for (const auto& c : cases)
        EXPECT_EQ(LoadLike(c.key, c.fallback), c.value) << "same session: " << c.key;

    SaveStore::Close();
    ASSERT_TRUE(SaveStore::Open(File()));
    for (const auto& c : cases)
        EXPECT_EQ(LoadLike(c.key, c.fallback), c.value) << "reopened: " << c.key;
}

TEST_F(SaveStoreTest, MissingKeysAndMissingFileGiveDefaults) {
    // Not open at all: defaults, and a save goes nowhere without crashing.
    EXPECT_FALSE(SaveStore::IsOpen());
    // This value must not be kept for later either: the same key still gives 50 once the store is
    // open.
    SaveStore::Save("GoldAmount", uint64_t{999});
    // The type is spelled out because a plain 50 would select the int overload.
    EXPECT_EQ(SaveStore::Load<uint64_t>("GoldAmount", 50), 50u);
    EXPECT_FALSE(fs::exists(File()));

    ASSERT_TRUE(SaveStore::Open(File()));
    EXPECT_TRUE(SaveStore::IsOpen());
    EXPECT_EQ(SaveStore::Load<uint64_t>("GoldAmount", 50), 50u);
    EXPECT_EQ(SaveStore::Load("isVibroEnabled", true), true);
    EXPECT_EQ(SaveStore::Load("PL_0", SaveIntList{}), SaveIntList{});
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(SaveStore::Load("IdleSystem", SaveIntMap{{1, 2}}), (SaveIntMap{{1, 2}}));
}

TEST_F(SaveStoreTest, WrongTypedValueGivesDefault) {
    ASSERT_TRUE(SaveStore::Open(File()));
    SaveStore::Save("k", int32_t{7});
    const int64_t warnings = Log::Count(LogLevel::Warning);
    // The first pass reads in the session that saved the value, the second after reopening, so the
    // type must be stored along with it.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(SaveStore::Load<uint64_t>("k", 9), 9u);
        EXPECT_EQ(SaveStore::Load("k", true), true);
        EXPECT_EQ(SaveStore::Load("k", SaveIntList{1}), SaveIntList{1});
        EXPECT_EQ(SaveStore::Load("k", SaveIntMap{{1, 1}}), (SaveIntMap{{1, 1}}));
        // The right type still reads 7 after four mismatched loads: a mismatch leaves the entry
        // alone.
        EXPECT_EQ(SaveStore::Load("k", 0), 7);
        SaveStore::Close();
        ASSERT_TRUE(SaveStore::Open(File()));
    }
    EXPECT_GT(Log::Count(LogLevel::Warning), warnings) << "a type mix-up is a bug worth a log line";

    // A save of another type replaces the value and its type.
    SaveStore::Save("k", uint64_t{5});
    // The old 7 is gone, so an int load falls back to 1.
    EXPECT_EQ(SaveStore::Load("k", 1), 1);
    EXPECT_EQ(SaveStore::Load<uint64_t>("k", 0), 5u);
}

TEST_F(SaveStoreTest, BatchCommitsOnceAtTheOutermostEnd) {
    ASSERT_TRUE(SaveStore::Open(File()));
    {
        SaveStore::Batch outer;
        for (int i = 0; i < 300; ++i)
            SaveStore::Save("key" + std::to_string(i), int32_t{i});
        {
            SaveStore::Batch inner;
            SaveStore::Save("inner", true);
        }
        // CommittedRows gives -1 when its query fails, so 0 also shows that the table already
        // exists.
        EXPECT_EQ(CommittedRows(File()), 0) << "an inner batch's end must not commit";
        EXPECT_EQ(SaveStore::Load("key299", 0), 299) << "the running game sees its own saves";
    }
    // 300 numbered keys plus "inner".
    EXPECT_EQ(CommittedRows(File()), 301);

    // Outside a batch every save commits by itself.
    SaveStore::Save("single", int32_t{1});
    EXPECT_EQ(CommittedRows(File()), 302);
}

TEST_F(SaveStoreTest, DeleteFileThenSaveRecreatesTheFile) {
    ASSERT_TRUE(SaveStore::Open(File()));
    SaveStore::Save("prodLine", int32_t{2});
    SaveStore::DeleteFile();
    EXPECT_FALSE(fs::exists(File()));
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(dir / (std::string("save.db") + suffix)));
    // The running store must forget its values too, not just lose the file.
    EXPECT_EQ(SaveStore::Load("prodLine", 0), 0);

    // The next focus-loss save writes progress again, batched as usual.
    {
        // There is no Open after DeleteFile: the store has to remember its path and create the
        // file by itself.
        SaveStore::Batch batch;
        SaveStore::Save("moneyVault", int32_t{12});
        SaveStore::Save("prodLine", int32_t{2});
    }
    EXPECT_TRUE(fs::exists(File()));
    SaveStore::Close();
    ASSERT_TRUE(SaveStore::Open(File()));
    EXPECT_EQ(SaveStore::Load("moneyVault", 0), 12);
    EXPECT_EQ(SaveStore::Load("prodLine", 0), 2);
}

TEST_F(SaveStoreTest, ValidAndEmptyFilesAreKept) {
    ASSERT_TRUE(SaveStore::Open(File()));
    SaveStore::Save("a", int32_t{1});
    SaveStore::Close();
    // SQLite takes a zero-length file as an empty database, so it must not be set aside as broken.
    WriteBytes(dir / "empty.db", "");

    const int64_t warnings = Log::Count(LogLevel::Warning);
    ASSERT_TRUE(SaveStore::Open(File()));
    EXPECT_EQ(SaveStore::Load("a", 0), 1);
    // Opens a second path while the first is still open, with no Close between them.
    ASSERT_TRUE(SaveStore::Open(dir / "empty.db"));
    SaveStore::Save("b", int32_t{2});
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings);
    EXPECT_TRUE(BrokenFiles(dir).empty());
}

// A removal inside a batch is part of that batch's one commit, and it stays removed after reopening.
TEST_F(SaveStoreTest, RemovedKeysLoadAsDefaultsAfterReopening) {
    ASSERT_TRUE(SaveStore::Open(File()));
    SaveStore::Save("old", int32_t{4});
    SaveStore::Save("kept", int32_t{5});
    {
        SaveStore::Batch batch;
        SaveStore::Remove("old");
        // Removing an unknown key must not spoil the batch: "new" still reads 6 after reopening.
        SaveStore::Remove("never saved");
        SaveStore::Save("new", int32_t{6});
    }
    // The fallback -1 differs from every number saved here, so it can't be mistaken for a stored
    // one.
    EXPECT_EQ(SaveStore::Load("old", int32_t{-1}), -1);
    SaveStore::Close();
    ASSERT_TRUE(SaveStore::Open(File()));
    EXPECT_EQ(SaveStore::Load("old", int32_t{-1}), -1);
    EXPECT_EQ(SaveStore::Load("kept", int32_t{-1}), 5);
    EXPECT_EQ(SaveStore::Load("new", int32_t{-1}), 6);
    SaveStore::Save("old", int32_t{7}); // the key can come back
    EXPECT_EQ(SaveStore::Load("old", int32_t{-1}), 7);
}
