#include "platform/save/SaveStore.h"

#include "SaveTestFiles.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace savetest;

namespace {

bool ReadExactly(int fd, int32_t& value) {
    auto* bytes = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// The child: counts on from the stored counter, and reports each value once its save has returned.
// Odd values are saved alone, even ones inside a batch with a second key.
[[noreturn]] void CountForever(const fs::path& file, int out) {
    if (!SaveStore::Open(file)) _exit(3);
    int32_t k = SaveStore::Load("counter", 0);
    for (;;) {
        ++k;
        if (k % 2 != 0) {
            SaveStore::Save("counter", k);
        } else {
            SaveStore::Batch batch;
            SaveStore::Save("counter", k);
            SaveStore::Save("trail", SaveIntList{k, -k});
        }
        if (write(out, &k, sizeof k) != sizeof k) _exit(4);
    }
}

} // namespace

class SaveStoreDurabilityTest : public TempDirTest {};

// A save that has returned survives the process being killed at any later moment.
TEST_F(SaveStoreDurabilityTest, ReturnedSaveSurvivesSigkill) {
    const fs::path file = dir / "save.db";
    const int64_t warnings = Log::Count(LogLevel::Warning);
    int32_t lastReported = 0;
    unsigned seed = 7;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            CountForever(file, fds[1]);
        }
        close(fds[1]);

        // Let the child run a varying number of saves, then kill it wherever it is.
        seed = seed * 1103515245u + 12345u;
        const int reads = 1 + static_cast<int>((seed >> 16) % 12);
        bool gotAll = true;
        for (int i = 0; i < reads && gotAll; ++i)
            gotAll = ReadExactly(fds[0], lastReported);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(gotAll) << "child stopped early, status " << status;

        ASSERT_TRUE(SaveStore::Open(file));
        const int32_t stored = SaveStore::Load("counter", -1);
        EXPECT_GE(stored, lastReported);
        const SaveIntList trail = SaveStore::Load("trail", SaveIntList{});
        if (!trail.empty()) {
            EXPECT_EQ(trail[1], -trail[0]) << "a batch is written whole or not at all";
        }
        SaveStore::Close();
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings) << "a killed process never leaves a broken file";
    EXPECT_TRUE(BrokenFiles(dir).empty());
}
