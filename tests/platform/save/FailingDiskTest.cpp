// Stores on a disk that fails: full, failing, or losing its power. Progress is never moved aside for a
// fault of the device, and a save that has returned survives a power cut.
#include "platform/save/KeyValueFile.h"
#include "platform/save/PrefsStore.h"
#include "platform/save/SaveStore.h"

#include "FaultyDisk.h"
#include "SaveTestFiles.h"

#include <string>

using namespace savetest;

namespace {

class FailingDiskTest : public TempDirTest {
protected:
    void TearDown() override {
        SaveStore::Close();
        TempDirTest::TearDown();
    }
    fs::path File() const { return dir / "save.db"; }
    void WriteProgress(int32_t gold) {
        ASSERT_TRUE(SaveStore::Open(File()));
        SaveStore::Batch batch;
        SaveStore::Save("gold", gold);
        for (int i = 0; i < 30; ++i)
            SaveStore::Save("TM_" + std::to_string(i), SaveIntList(40, i));
    }
    static int64_t Errors() { return Log::Count(LogLevel::Error); }
};

struct Failure {
    const char* name;
    int code;
};
const Failure Failures[] = {{"full", SQLITE_FULL}, {"I/O error", SQLITE_IOERR_WRITE}};

TEST_F(FailingDiskTest, AStoreOnAFullOrFailingDiskIsReadKeptAndWrittenOnceTheDiskWorksAgain) {
    for (const Failure& f : Failures) {
        SCOPED_TRACE(f.name);
        WriteProgress(120);
        SaveStore::Close();

        FaultyDisk disk;
        disk.failWrites = f.code;
        const int64_t errors = Errors(), warnings = Log::Count(LogLevel::Warning);
        EXPECT_TRUE(SaveStore::Open(File()));
        EXPECT_EQ(SaveStore::Load("gold", 0), 120) << "the progress is loaded";
        EXPECT_EQ(SaveStore::Load("TM_7", SaveIntList{}), SaveIntList(40, 7));
        EXPECT_EQ(Errors(), errors + 1);
        for (int save = 0; save < 3; ++save) {
            SaveStore::Batch batch;
            SaveStore::Save("gold", int32_t{200 + save});
        }
        EXPECT_EQ(Errors(), errors + 1) << "one message for the whole run of failures";
        EXPECT_TRUE(BrokenFiles(dir).empty());

        disk.failWrites = 0; // room again: the next save writes
        {
            SaveStore::Batch batch;
            SaveStore::Save("gold", int32_t{300});
        }
        SaveStore::Close();
        ASSERT_TRUE(SaveStore::Open(File()));
        EXPECT_EQ(SaveStore::Load("gold", 0), 300);
        EXPECT_EQ(SaveStore::Load("TM_7", SaveIntList{}), SaveIntList(40, 7));
        EXPECT_EQ(Errors(), errors + 1);
        EXPECT_EQ(Log::Count(LogLevel::Warning), warnings);
        EXPECT_TRUE(BrokenFiles(dir).empty());
        SaveStore::Close();
    }
}

TEST_F(FailingDiskTest, ADiskThatFillsWhileTheGameRunsLosesOnlyTheSavesItCouldNotTake) {
    FaultyDisk disk;
    WriteProgress(1);
    disk.failWrites = SQLITE_FULL;
    const int64_t errors = Errors();
    for (int32_t gold : {2, 3}) {
        SaveStore::Batch batch;
        SaveStore::Save("gold", gold);
    }
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(SaveStore::Load("gold", 0), 1) << "what the file holds";
    disk.failWrites = 0;
    SaveStore::Save("gold", int32_t{4});
    SaveStore::Close();
    ASSERT_TRUE(SaveStore::Open(File()));
    EXPECT_EQ(SaveStore::Load("gold", 0), 4);
    EXPECT_EQ(Errors(), errors + 1);
    SaveStore::Close(); // before the disk goes
}

// Another program holding the write lock: the save waits once (the busy timeout), not once per key,
// and the next one after the lock is gone writes.
TEST_F(FailingDiskTest, AStoreLockedByAnotherProgramDropsOneSaveAndWritesTheNext) {
    WriteProgress(1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int64_t errors = Errors();
    {
        SaveStore::Batch batch;
        for (int i = 0; i < 30; ++i)
            SaveStore::Save("TM_" + std::to_string(i), SaveIntList(40, -i));
        SaveStore::Save("gold", int32_t{2});
    }
    EXPECT_EQ(Errors(), errors + 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SaveStore::Save("gold", int32_t{3});
    SaveStore::Close();
    ASSERT_TRUE(SaveStore::Open(File()));
    EXPECT_EQ(SaveStore::Load("gold", 0), 3);
    EXPECT_EQ(SaveStore::Load("TM_7", SaveIntList{}), SaveIntList(40, 7));
    EXPECT_TRUE(BrokenFiles(dir).empty());
}

TEST_F(FailingDiskTest, ANewStoreOnAFullDiskIsMadeAtTheFirstSaveWithRoom) {
    FaultyDisk disk;
    disk.failWrites = SQLITE_FULL;
    const int64_t errors = Errors();
    EXPECT_FALSE(SaveStore::Open(File()));
    SaveStore::Save("gold", int32_t{60});
    EXPECT_EQ(Errors(), errors + 1);
    disk.failWrites = 0;
    SaveStore::Save("gold", int32_t{70});
    SaveStore::Close();
    ASSERT_TRUE(SaveStore::Open(File()));
    EXPECT_EQ(SaveStore::Load("gold", 0), 70);
    SaveStore::Close();
}

// DECISIONS names WAL with synchronous=FULL: the modes the power-cut test below relies on.
TEST_F(FailingDiskTest, BothStoresRunInWalModeWithFullSync) {
    Log::ClearCapture();
    ASSERT_TRUE(SaveStore::Open(File()));
    ASSERT_TRUE(PrefsStore::Open(dir / "prefs.db"));
    int opened = 0;
    for (const LogLine& line : Log::Lines())
        if (line.text.find(" keys, journal ") != std::string::npos) {
            EXPECT_NE(line.text.find("journal wal, synchronous full"), std::string::npos) << line.text;
            ++opened;
        }
    EXPECT_EQ(opened, 2);
    KeyValueFile store("Test");
    ASSERT_TRUE(store.Open(dir / "other.db"));
    EXPECT_EQ(store.CurrentModes().journal, "wal");
    EXPECT_EQ(store.CurrentModes().synchronous, "full");
    PrefsStore::Close();
}

// The power goes at a different moment of each round: after the reboot the files hold only what was
// synced (and some of what was not). Every save that returned before the cut is there, a batch is
// whole or absent, and nothing is broken. Odd values are saved alone, even ones in a batch with lists
// that span several pages.
TEST_F(FailingDiskTest, ASaveThatReturnedSurvivesAPowerCutAtAnyMoment) {
    unsigned seed = 11;
    int32_t returned = 0;
    int cutsInsideASave = 0;
    const int64_t warnings = Log::Count(LogLevel::Warning);
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        seed = seed * 1103515245u + 12345u;
        {
            FaultyDisk disk;
            disk.CutPowerAfter(static_cast<int>((seed >> 16) % 160));
            SaveStore::Open(File());
            int32_t k = SaveStore::Load("counter", 0);
            for (int i = 0; i < 400 && !disk.PowerIsOut(); ++i) {
                ++k;
                if (k % 2 != 0) {
                    SaveStore::Save("counter", k);
                } else {
                    SaveStore::Batch batch;
                    SaveStore::Save("counter", k);
                    for (int list = 0; list < 12; ++list)
                        SaveStore::Save("fill_" + std::to_string(list), SaveIntList(120, k));
                }
                if (!disk.PowerIsOut()) returned = k;
            }
            cutsInsideASave += disk.PowerIsOut() ? 1 : 0;
            SaveStore::Close();
            disk.Reboot(seed);
        }
        ASSERT_TRUE(SaveStore::Open(File()));
        const int32_t stored = SaveStore::Load("counter", 0);
        EXPECT_GE(stored, returned) << "a returned save was lost";
        EXPECT_LE(stored, returned + 1);
        const int32_t batch = stored - stored % 2;
        for (int list = 0; list < 12; ++list)
            EXPECT_EQ(SaveStore::Load("fill_" + std::to_string(list), SaveIntList{}),
                      batch == 0 ? SaveIntList{} : SaveIntList(120, batch))
                << "a batch is whole";
        SaveStore::Close();
        ASSERT_TRUE(BrokenFiles(dir).empty());
        returned = stored;
    }
    EXPECT_GT(cutsInsideASave, 60);
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings) << "no file was ever judged broken";
}

} // namespace
