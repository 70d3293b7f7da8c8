// Timeline: the run's economy as CSV, one row per simulated second, for balancing.
//
//   Timeline timeline;
//   if (!timeline.Open("run.csv", error)) ...;
//   every frame: timeline.Sample(simTime);   // writes the rows of the whole seconds reached
//
// Columns: time, gold, gems, vault_coins, then per line i: line{i}_bought (0/1), line{i}_tubes,
// line{i}_container, line{i}_sell (the stations' upgrade indices) and line{i}_sold (products sold),
// for as many lines as the longest level has (zeros past the running level's lines), then level (the
// running level number from 1), level_id (its Level's id) and offline_gold (gold paid for time away
// so far: a step marks a payment).
// Each row goes out in one write, so a killed run leaves whole rows. Cost: one row a second.
#pragma once

#include <filesystem>
#include <string>

class Level;

class Timeline {
public:
    Timeline() = default;
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Creates (or empties) the file with line columns for `lines` lines (at least the running
    // level's); on failure `error` says why.
    bool Open(const std::filesystem::path& file, size_t lines, std::string& error);
    // The rows for every whole second up to `simTime` not written yet, from the running level.
    void Sample(double simTime);
    // The header and the row of `level` at `second`, as Sample writes them.
    static std::string Header(const Level* level, size_t lines);
    static std::string Row(const Level* level, size_t lines, long second);

private:
    void Write(const std::string& text);

    int fd_ = -1;
    long next_ = 0;       // the next whole second to write
    bool header_ = false; // written once the level exists
    size_t lines_ = 0;
    std::filesystem::path file_;
};
