/*
 * Gathers frame costs and body counts in memory and appends a CSV row when a simulated minute
 * ends. Open must succeed first, since Sample does nothing while fd_ is negative. Sample fills the
 * running sums, hands them to Write as a row and clears them for the next minute. A failed write
 * closes the file, which ends the logging while the run goes on.
 */
#include "app/StatsLog.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

StatsLog::~StatsLog() {
    if (fd_ >= 0) ::close(fd_);
}

bool StatsLog::Open(const std::filesystem::path& file, std::string& error) {
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the stats to " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    file_ = file;
    Write("time,frames,frame_ms,bodies_awake,bodies_awake_max,bodies_total,rss_mb\n");
    // Write sets fd_ to -1 on failure, so this also tells whether the header got out.
    return fd_ >= 0;
}

double StatsLog::ThreadCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double StatsLog::ResidentMb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%ld %ld", &size, &resident) == 2;
    std::fclose(f);
    const long page = ::sysconf(_SC_PAGESIZE);
    // statm counts in pages: 25600 resident pages of 4096 bytes give 100 MB.
    return read && page > 0 ? static_cast<double>(resident) * static_cast<double>(page) / (1024.0 * 1024.0)
                            : 0;
}

void StatsLog::Sample(double simTime, double frameMs, const Scene& scene) {
    if (fd_ < 0) return;
    ++frames_;
    frameMs_ += frameMs;
    const PhysicsWorld* world = PhysicsWorld::Find(scene);
    // Runs before the row check, so second 60 counts in the row ending at 60. The 1e-9 absorbs
    // clock rounding: 59.9999999999 counts as 60. A jump from 3.0 to 5.2 adds the present count
    // twice, for seconds 4 and 5.
    for (; nextSecond_ <= static_cast<long>(simTime + 1e-9); ++nextSecond_) {
        const int awake = world ? world->CountBodies().awake : 0;
        awakeSum_ += awake;
        awakeMax_ = std::max(awakeMax_, awake);
        ++samples_;
    }
    const double rowEnd = static_cast<double>(nextRow_) * RowSeconds;
    // At most one row leaves per call. After a long jump the next calls catch up with rows of a
    // single frame, perhaps without body samples, hence the zero guard on samples_.
    if (simTime + 1e-9 < rowEnd) return;
    char row[160];
    std::snprintf(row, sizeof row, "%.0f,%lld,%.4f,%.1f,%d,%d,%.2f\n", rowEnd,
                  static_cast<long long>(frames_), frames_ ? frameMs_ / static_cast<double>(frames_) : 0.0,
                  samples_ ? static_cast<double>(awakeSum_) / static_cast<double>(samples_) : 0.0, awakeMax_,
                  world ? world->CountBodies().total : 0, ResidentMb());
    Write(row);
    ++nextRow_;
    frames_ = 0;
    frameMs_ = 0;
    awakeSum_ = samples_ = 0;
    awakeMax_ = 0;
}

void StatsLog::Write(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error("cannot write the stats to ", file_.string(), ": ", std::strerror(errno));
            ::close(fd_);
            fd_ = -1;
            return;
        }
        done += static_cast<size_t>(n);
    }
}
