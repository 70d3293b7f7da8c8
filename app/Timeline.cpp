/*
 * Turns the running level's state into CSV text and appends it to a file, a row for each simulated
 * second. Sample drives this: it looks up the level, writes the header on its first call, then
 * builds the due rows with Row and passes them to Write. Header and Row both take their line
 * columns from LineColumns, which keeps names and values in the same order. Open comes first, and
 * the level should be running by the first Sample, because the line columns are fixed then.
 */
#include "app/Timeline.h"

#include "core/Level.h"
#include "core/LevelController.h"
#include "core/OfflineReport.h"
#include "core/ProductionLine.h"
#include "economy/CurrencyController.h"
#include "economy/MoneyVault.h"
#include "platform/core/Log.h"
#include "station/ProductionSegment.h"

#include <algorithm>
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

bool Timeline::Open(const std::filesystem::path& file, size_t lines, std::string& error) {
    lines_ = lines;
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the timeline to " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    file_ = file;
    return true;
}

// The columns of the level's first line name every line's: a line past the running level's has the
// same columns, all 0.
std::string Timeline::Header(const Level* level, size_t lines) {
    std::string h = "time,gold,gems,vault_coins";
    const ProductionLine* first = level ? level->GetProductionLine(0) : nullptr;
    // Without a level or a first line there are no line columns, which leaves the seven fixed
    // ones.
    const std::vector<ProductionSegment::TimelineColumn> columns =
        first ? LineColumns(*first) : std::vector<ProductionSegment::TimelineColumn>{};
    for (size_t i = 0; i < lines; ++i) {
        const std::string l = ",line" + std::to_string(i) + "_";
        for (const ProductionSegment::TimelineColumn& c : columns)
            h += l + std::string(c.name);
    }
    return h + ",level,level_id,offline_gold\n";
}

std::string Timeline::Row(const Level* level, size_t lines, long second) {
    const CurrencyController* cc = CurrencyController::Instance;
    std::string r = std::to_string(second);
    const auto field = [&r](int64_t v) {
        r.push_back(',');
        r.append(std::to_string(v));
    };
    field(cc ? static_cast<int64_t>(cc->Gold.Amount) : 0);
    field(cc ? static_cast<int64_t>(cc->Gems.Amount) : 0);
    field(MoneyVault::Instance ? MoneyVault::Instance->CurrentAmount : 0);
    const ProductionLine* first = level ? level->GetProductionLine(0) : nullptr;
    // The first line sets how many zeros stand in for an absent line. With 5 columns per line, 4
    // lines asked for and 2 present, 10 zeros keep the level fields under their headings.
    const size_t width = first ? LineColumns(*first).size() : 0;
    for (size_t i = 0; i < lines; ++i) {
        const ProductionLine* line = level ? level->GetProductionLine(static_cast<int>(i)) : nullptr;
        if (!line) {
            for (size_t k = 0; k < width; ++k)
                field(0);
            continue;
        }
        for (const ProductionSegment::TimelineColumn& c : LineColumns(*line))
            field(c.value);
    }
    const LevelController* lc = LevelController::Instance;
    field(lc ? lc->levelNumber : 0);
    field(level ? level->id : 0);
    field(static_cast<int64_t>(OfflineGoldPaid()));
    r.push_back('\n');
    return r;
}

void Timeline::Sample(double simTime) {
    if (fd_ < 0) return;
    const Level* level = RunningLevel();
    if (!header_) {
        // The larger count wins: 2 from Open and 3 in the level give 3. It must not change once
        // the header is out, since the rows repeat its width.
        lines_ = std::max(lines_, level ? level->ProductionLines.size() : 0);
        Write(Header(level, lines_));
        header_ = true;
    }
    // A jump from 2.9 to 5.2 writes rows 3, 4 and 5, alike but for the time, because the state is
    // read now. fd_ is tested on each turn since Write may close the file midway.
    for (; next_ <= static_cast<long>(simTime + 1e-9) && fd_ >= 0; ++next_)
        Write(Row(level, lines_, next_));
}

void Timeline::Write(const std::string& text) {
    size_t done = 0;
    // The system may take only part of the text, say 40 of 100 bytes; the next turn then sends the
    // other 60. An interrupted call is simply repeated.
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
