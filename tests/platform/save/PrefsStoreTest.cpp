/*
 * Checks when preferences become visible and when they reach the disk, and that they survive a
 * broken file and the deletion of the save. The stores are used through static calls, so their
 * state outlasts a test unless TearDown closes them.
 */
#include "platform/save/PrefsStore.h"
#include "platform/save/SaveStore.h"

#include "SaveTestFiles.h"

using namespace savetest;

namespace {

class PrefsStoreTest : public TempDirTest {
protected:
    void TearDown() override {
        // Both stores are closed before the base class finishes with the directory that holds
        // their files.
        PrefsStore::Close();
        SaveStore::Close();
        TempDirTest::TearDown();
    }
    fs::path File() const { return dir / "prefs.db"; }
};

} // namespace

TEST_F(PrefsStoreTest, SetIsSeenAtOnceAndDurableAfterFlush) {
    EXPECT_EQ(PrefsStore::GetInt("rank", 77), 77) << "not open yet";
    PrefsStore::SetInt("rank", 5); // dropped: nowhere to keep it
    ASSERT_TRUE(PrefsStore::Open(File()));
    // The default comes back, so the set made before opening was not kept for later.
    EXPECT_EQ(PrefsStore::GetInt("rank", 77), 77);

    PrefsStore::SetInt("rank", 12);
    EXPECT_EQ(PrefsStore::GetInt("rank", 77), 12);
    EXPECT_EQ(CommittedRows(File()), 0) << "a set waits for its flush";
    PrefsStore::Flush();
    EXPECT_EQ(CommittedRows(File()), 1);

    // Reopening makes the next read come from the file instead of memory.
    PrefsStore::Close();
    ASSERT_TRUE(PrefsStore::Open(File()));
    EXPECT_EQ(PrefsStore::GetInt("rank", 77), 12);
}

TEST_F(PrefsStoreTest, BrokenFileIsMovedAside) {
    const std::string garbage = Garbage(3000, 9);
    WriteBytes(File(), garbage);
    // The count keeps running across tests, so only the difference is meaningful.
    const int64_t warnings = Log::Count(LogLevel::Warning);
    ASSERT_TRUE(PrefsStore::Open(File()));
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
    const auto broken = BrokenFiles(dir);
    ASSERT_EQ(broken.size(), 1u);
    // Plain EXPECT_TRUE keeps 3000 bytes of garbage out of the failure message.
    EXPECT_TRUE(ReadBytes(broken[0]) == garbage);
    EXPECT_EQ(PrefsStore::GetInt("rank", 3), 3);
}

TEST_F(PrefsStoreTest, DeletingTheSaveLeavesPreferences) {
    ASSERT_TRUE(PrefsStore::Open(File()));
    ASSERT_TRUE(SaveStore::Open(dir / "save.db"));
    PrefsStore::SetInt("rank", 40);
    PrefsStore::Flush();
    SaveStore::DeleteFile();
    PrefsStore::Close();
    ASSERT_TRUE(PrefsStore::Open(File()));
    EXPECT_EQ(PrefsStore::GetInt("rank", 0), 40);
}
