#include "platform/publisher/PublisherSdk.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int gJournal = -1;

// Cuts a torn last line off, so that the file holds whole lines only.
void DropTornTail(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size == 0) return;
    off_t end = st.st_size;
    char c = 0;
    // pread leaves the file offset alone. A final newline means the last line is whole, the usual
    // case, and one byte settles it.
    if (pread(fd, &c, 1, end - 1) == 1 && c == '\n') return;
    char buf[256];
    while (end > 0) {
        // Searches backwards in blocks of up to 256 bytes. In a 300-byte file the first block
        // starts at 44; a newline at index 100 cuts the file to 44 + 100 + 1 = 145 bytes, keeping
        // that newline.
        const off_t from = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
        const ssize_t n = pread(fd, buf, static_cast<size_t>(end - from), from);
        if (n <= 0) break;
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buf[i] == '\n') {
                if (ftruncate(fd, from + i + 1) == 0)
                    Log::Warning("PublisherSdk: dropped a torn line at the end of the journal");
                return;
            }
        end = from;
    }
    if (ftruncate(fd, 0) == 0) Log::Warning("PublisherSdk: dropped a torn line at the end of the journal");
}

double Round3(double x) {
    return std::round(x * 1000) / 1000;
}

} // namespace

PublisherSdk& PublisherSdk::Get() {
    static PublisherSdk sdk;
    return sdk;
}

bool PublisherSdk::Open(const std::filesystem::path& file) {
    Close();
    // Never through a link planted in its place, and never into anything but a regular file: the torn
    // tail repair truncates what it opens. O_NONBLOCK keeps a FIFO there from holding the open.
    gJournal = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (gJournal < 0) {
        Log::Error("PublisherSdk: cannot open ", file.string(), ": ",
                   errno == ELOOP ? "a symbolic link is in its place" : std::strerror(errno),
                   "; the journal is not written");
        return false;
    }
    struct stat st {};
    if (fstat(gJournal, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Error("PublisherSdk: ", file.string(), " is not a regular file; the journal is not written");
        Close();
        return false;
    }
    DropTornTail(gJournal);
    return true;
}

void PublisherSdk::Close() {
    if (gJournal >= 0) ::close(gJournal);
    gJournal = -1;
}

void PublisherSdk::Reset() {
    PublisherSdk& sdk = Get();
    sdk.ready = false;
    ++sdk.generation; // a ready still on its way is dropped
    sdk.onReady.Clear();
    sdk.sent.clear();
    readyDelay = DefaultReadyDelay;
}

Connection PublisherSdk::AddReadyListener(std::function<void()> listener) {
    return onReady.Subscribe(std::move(listener));
}

void PublisherSdk::Initialize() {
    ready = false;
    const unsigned g = ++generation;
    // The generation has already risen, so a negative delay also cancels a ready that was pending.
    if (readyDelay < 0) return;
    Tweens::DelayedCall(
        readyDelay, [this, g] { BecomeReady(g); }, /*unscaled=*/true);
}

void PublisherSdk::BecomeReady(unsigned g) {
    // After two quick Initialize calls with generations 1 and 2, the first callback arrives with 1
    // and is ignored.
    if (g != generation || ready) return;
    // Set before raising, so a listener that asks IsReady gets true.
    ready = true;
    // Each listener hears one ready.
    onReady.Raise();
    onReady.Clear();
}

void PublisherSdk::LevelStarted(int level) {
    Notify("level_started", level);
}
void PublisherSdk::LevelCompleted(int level) {
    Notify("level_completed", level);
}
void PublisherSdk::LevelFailed(int level) {
    Notify("level_failed", level);
}

void PublisherSdk::Notify(std::string_view event, int level) {
    // Stores a view, not a copy: event must outlive the list, as the string literals passed above
    // do. It also goes into the JSON unescaped.
    sent.push_back({event, level});
    if (gJournal < 0) return;
    std::string line = "{\"event\":\"";
    line += event;
    line += "\",\"level\":" + std::to_string(level);
    std::string t = std::to_string(Round3(Time::UnscaledTimeSinceStart()));
    // to_string writes six decimals: 0.800000 becomes 0.8, and 2.000000 becomes "2.", whose point
    // the next step removes.
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    line += ",\"time\":" + t + "}\n";
    // One write: a process killed around it leaves the whole line or none of it.
    const ssize_t n = ::write(gJournal, line.data(), line.size());
    if (n != static_cast<ssize_t>(line.size()))
        Log::Error("PublisherSdk: journal write failed: ", n < 0 ? std::strerror(errno) : "short write");
}
