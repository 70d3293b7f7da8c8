// Save store costs on the disk of the working directory: the focus-loss batch (~200 keys, as a level with
// a few bought lines writes them), the same saves without a batch, loads and opening. Each write case
// runs with both commit syncs side by side (/0 Full, the store's setting; /1 Normal).
#include "platform/core/Log.h"
#include "platform/save/KeyValueFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Dir = fs::current_path() / "save_store_bench.tmp";

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int line = 0; line < 20; ++line)
        for (const char* suffix : {"", "_Progress", "_PiecesCount", "_SellablesCount", "_Pins"})
            for (const char* station : {"TM", "CR"})
                keys.push_back(std::string(station) + "_" + std::to_string(line) + "_0" + suffix);
    keys.resize(200);
    return keys;
}

void SaveAll(KeyValueFile& store, const std::vector<std::string>& keys, int32_t round) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].ends_with("_Pins"))
            store.Save(keys[i], SaveIntList{round, 1, 2});
        else
            store.Save(keys[i], static_cast<int32_t>(i) + round);
    }
    store.Save("GoldAmount", static_cast<uint64_t>(round) * 1000);
}

constexpr int64_t SavesPerRound = 201;

std::unique_ptr<KeyValueFile> Fresh(const benchmark::State& state) {
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    Log::SetQuiet(true);
    auto store =
        std::make_unique<KeyValueFile>("Bench", state.range(0) == 0 ? CommitSync::Full : CommitSync::Normal);
    store->Open(Dir / "save.db");
    return store;
}

void FocusLossBatch(benchmark::State& state) {
    auto store = Fresh(state);
    const auto keys = Keys();
    int32_t round = 0;
    for (auto _ : state) {
        store->BeginBatch();
        SaveAll(*store, keys, ++round);
        store->EndBatch();
    }
    state.SetItemsProcessed(state.iterations() * SavesPerRound);
}
BENCHMARK(FocusLossBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A second focus loss with nothing changed: every save is a cache hit.
void FocusLossBatchUnchanged(benchmark::State& state) {
    auto store = Fresh(state);
    const auto keys = Keys();
    for (auto _ : state) {
        store->BeginBatch();
        SaveAll(*store, keys, 1);
        store->EndBatch();
    }
    state.SetItemsProcessed(state.iterations() * SavesPerRound);
}
BENCHMARK(FocusLossBatchUnchanged)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same saves without a batch: one commit each.
void FocusLossUnbatched(benchmark::State& state) {
    auto store = Fresh(state);
    const auto keys = Keys();
    int32_t round = 0;
    for (auto _ : state)
        SaveAll(*store, keys, ++round);
    state.SetItemsProcessed(state.iterations() * SavesPerRound);
}
BENCHMARK(FocusLossUnbatched)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LoadAll(benchmark::State& state) {
    auto store = Fresh(state);
    const auto keys = Keys();
    store->BeginBatch();
    SaveAll(*store, keys, 1);
    store->EndBatch();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& key : keys)
            sum += store->Load(key, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(LoadAll)->Arg(0)->Unit(benchmark::kMicrosecond);

// Start of the game: open, check and read a store of 200 keys.
void OpenStore(benchmark::State& state) {
    auto store = Fresh(state);
    store->BeginBatch();
    SaveAll(*store, Keys(), 1);
    store->EndBatch();
    for (auto _ : state) {
        store->Close();
        store->Open(Dir / "save.db");
    }
}
BENCHMARK(OpenStore)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Dir);
}
