#include "app/Timeline.h"

#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "economy/CurrencyController.h"
#include "economy/MoneyVault.h"
#include "platform/core/Log.h"
#include "station/ProductionSegment.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Each line's columns: bought, then what its stations give, in the line's order (each station's
// upgrade index under its report name; the sell area adds the products sold).
std::vector<ProductionSegment::TimelineColumn> LineColumns(const ProductionLine& line) {
    std::vector<ProductionSegment::TimelineColumn> columns{{"bought", line.IsBought ? 1 : 0}};
    for (const ProductionSegment* s : line.Stations())
        s->AddTimelineColumns(columns);
    return columns;
}

const Level* RunningLevel() {
    return LevelController::Instance ? LevelController::Instance->currentLevel : nullptr;
}

} // namespace

Timeline::~Timeline() {
    if (fd_ >= 0) ::close(fd_);
}

bool Timeline::Open(const std::filesystem::path& file, std::string& error) {
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the timeline to " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    file_ = file;
    return true;
}

std::string Timeline::Header(const Level* level) {
    std::string h = "time,gold,gems,vault_coins";
    const size_t lines = level ? level->ProductionLines.size() : 0;
    for (size_t i = 0; i < lines; ++i) {
        const std::string l = ",line" + std::to_string(i) + "_";
        if (const ProductionLine* line = level->ProductionLines[i])
            for (const ProductionSegment::TimelineColumn& c : LineColumns(*line))
                h += l + std::string(c.name);
    }
    return h + "\n";
}

std::string Timeline::Row(const Level* level, long second) {
    const CurrencyController* cc = CurrencyController::Instance;
    std::string r = std::to_string(second);
    const auto field = [&r](int64_t v) {
        r.push_back(',');
        r.append(std::to_string(v));
    };
    field(cc ? static_cast<int64_t>(cc->Gold.Amount) : 0);
    field(cc ? static_cast<int64_t>(cc->Gems.Amount) : 0);
    field(MoneyVault::Instance ? MoneyVault::Instance->CurrentAmount : 0);
    if (level)
        for (const ProductionLine* line : level->ProductionLines)
            if (line)
                for (const ProductionSegment::TimelineColumn& c : LineColumns(*line))
                    field(c.value);
    r.push_back('\n');
    return r;
}

void Timeline::Sample(double simTime) {
    if (fd_ < 0) return;
    const Level* level = RunningLevel();
    if (!header_) {
        Write(Header(level));
        header_ = true;
    }
    for (; next_ <= static_cast<long>(simTime + 1e-9) && fd_ >= 0; ++next_)
        Write(Row(level, next_));
}

void Timeline::Write(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error("cannot write the timeline to ", file_.string(), ": ", std::strerror(errno));
            ::close(fd_);
            fd_ = -1;
            return;
        }
        done += static_cast<size_t>(n);
    }
}
