// Figures of the key-value store: the save the game makes at the end of a frame (a value
// and its twin, one transaction), and opening a store of a typical size at start-up.
#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of its own for one benchmark, removed afterwards.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "skyline-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchFolder() { fs::remove_all(path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    fs::path path;
};

void BM_FlushValueAndTwin(benchmark::State& state) {
    ScratchFolder folder;
    auto store = engine::OpenSqliteStore(folder.path / "store.db");
    int coins = 0;
    for (auto _ : state) {
        ++coins;
        store->SetInt("coins", coins);
        store->SetInt("coinsmh", coins);
        store->Flush();
    }
}
BENCHMARK(BM_FlushValueAndTwin);

void BM_OpenAndLoad200Keys(benchmark::State& state) {
    ScratchFolder folder;
    const fs::path file = folder.path / "store.db";
    {
        auto store = engine::OpenSqliteStore(file);
        for (int i = 0; i < 100; ++i) {
            store->SetInt("progress_" + std::to_string(i), i * 10);
            store->SetString("setting_" + std::to_string(i), "value of setting " + std::to_string(i));
        }
    }
    for (auto _ : state) {
        auto store = engine::OpenSqliteStore(file);
        benchmark::DoNotOptimize(store->GetInt("progress_99"));
        state.PauseTiming(); // closing is not part of start-up
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndLoad200Keys)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
