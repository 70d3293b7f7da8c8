/*
 * Checks that a store without write permission can still be read, logs a single read-only line and
 * leaves its file untouched. The parent process writes a store, then RunLockedOut runs the reading
 * part in a forked child with fewer rights and passes the result back as an exit code. The parent
 * then compares the files on disk.
 */
#include "platform/save/KeyValueFile.h"

#include "SaveTestFiles.h"

#include <sys/wait.h>

#include <functional>

using namespace savetest;

namespace {

// Which part of the store the running user may not write.
enum class Locked { Folder, File };

// Runs `check` in a child that cannot write what `locked` names: as another user when the tests run as
// root (root writes through permission bits), else with the write bits taken away. Gives its exit code.
int RunLockedOut(const fs::path& folder, const fs::path& file, Locked locked,
                 const std::function<int()>& check) {
    const bool root = geteuid() == 0;
    constexpr uid_t Nobody = 65534;
    if (root && locked == Locked::File) {
        // The child then owns the folder and may write there, while the file still belongs to
        // root. For Locked::Folder nothing is handed over.
        EXPECT_EQ(chown(folder.c_str(), Nobody, Nobody), 0);
    }
    if (!root) {
        fs::permissions(locked == Locked::Folder ? folder : file, fs::perms::owner_write,
                        fs::perm_options::remove);
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to do so.
        if (root && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(100);
        // _exit skips the parent's exit handlers and buffered output, which the fork copied.
        // Failed expectations in the child would not reach the parent either, hence the numeric
        // result.
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Restored only after the child has ended, so later reads and cleanup work again.
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // A child killed by signal 11 gives 139, distinct from the codes of `check`.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ReadOnlyStoreTest : public TempDirTest {};

TEST_F(ReadOnlyStoreTest, AStoreThatCannotBeWrittenIsReadWithOneWarningAndNeverMovedAside) {
    for (Locked locked : {Locked::Folder, Locked::File}) {
        SCOPED_TRACE(locked == Locked::Folder ? "read-only folder" : "read-only file");
        const fs::path folder = dir / (locked == Locked::Folder ? "folder" : "file");
        fs::create_directories(folder);
        const fs::path file = folder / "save.db";
        {
            KeyValueFile store("SaveStore");
            ASSERT_TRUE(store.Open(file));
            store.Save("coins", int32_t{120});
            store.Save("lines", SaveIntList{0, 1});
        }
        const std::string before = ReadBytes(file);
        const int rc = RunLockedOut(folder, file, locked, [&] {
            // The fork also copied the lines captured so far, which would distort the counts
            // below.
            Log::ClearCapture();
            KeyValueFile store("SaveStore");
            if (!store.Open(file)) return 1;
            if (store.Load("coins", int32_t{0}) != 120 ||
                store.Load("lines", SaveIntList{}) != SaveIntList{0, 1})
                return 2;
            store.Save("coins", int32_t{5}); // dropped: the file cannot take it
            store.Close();
            int readOnlyLines = 0, errors = 0;
            for (const LogLine& l : Log::Lines()) {
                readOnlyLines += l.text.find("read-only") != std::string::npos;
                errors += l.level == LogLevel::Error;
            }
            return readOnlyLines == 1 && errors == 0 ? 0 : 3;
        });
        EXPECT_EQ(rc, 0) << "1: not opened, 2: values not read, 3: not one read-only line, or errors logged";
        EXPECT_TRUE(BrokenFiles(folder).empty());
        // Unchanged bytes also prove that the child's save of 5 was dropped.
        EXPECT_EQ(ReadBytes(file), before);
    }
}

} // namespace
