// Start-up load of every saved key, and one save, against an SQLite store file on disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Modules.h"
#include "engine/device/Device.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Times loading and saving the game's keys through Modules, whose static fields and store pointer
// all the benchmarks share. Each benchmark first calls FillStore, outside its timed loop, to
// delete the folder and write a fresh file, so none depends on what another left behind. It then
// opens its own store and lends Modules the raw pointer. The local smart pointer keeps ownership,
// so the store must outlive every load and save made through Modules.
std::filesystem::path StoreFile() {
    // Built once per process, so every call gives the same path, and the process id keeps two
    // benches running at once out of each other's files.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("skyline-bench-save-" + std::to_string(getpid()));
    return folder / "save.db";
}

// A store holding every key the game saves, with typical values.
void FillStore() {
    std::filesystem::remove_all(StoreFile().parent_path());
    engine::device::SetLanguage(engine::SystemLanguage::English);
    auto store = engine::OpenSqliteStore(StoreFile());
    Modules::Reset();
    Modules::store = store.get();
    // Loading comes before the assignments below, so it cannot overwrite the sample values; fields
    // not assigned there are saved as this load left them.
    Modules::LoadDataSave();
    Modules::totalCoin = 123456;
    Modules::listHeroUnlock = {"001", "002", "003", "004", "005", "006", "007"};
    Modules::listCodeTerrain = "A00;A03;B01;B07;C02";
    Modules::pointRunTerrain = -231.5f;
    Modules::dataMissionsUse = "m12;2026_03_07;2;30;0;500";
    Modules::dataChallengeUse = "c4;2026_03_07;SPRINT;1;100,300";
    Modules::namePlayOnline = "Player42";
    // The braced list compiles only while all these functions have the same signature.
    for (auto save : {&Modules::SaveScore, &Modules::SaveCoin, &Modules::SaveKey, &Modules::SaveSkis,
                      &Modules::SaveHeadStart, &Modules::SaveScoreBooster, &Modules::SaveBodyHero,
                      &Modules::SaveSkisHero, &Modules::SaveLevelRocket, &Modules::SaveLevelPower,
                      &Modules::SaveLevelMagnet, &Modules::SaveLevelXPoint, &Modules::SaveLevelCable,
                      &Modules::SaveLevelSkis, &Modules::SaveListHeroUnlock, &Modules::SaveListSkisUnlock,
                      &Modules::SaveBonusFacebook, &Modules::SaveCheckLanguage, &Modules::SaveRateGame,
                      &Modules::SaveCheckInviteFB, &Modules::SaveIndexTypeTerrain, &Modules::SaveIndexRunTerrain,
                      &Modules::SavePointRunTerrain, &Modules::SavePointHeroTerrain, &Modules::SaveCodeRunTerrain,
                      &Modules::SaveGameGuide, &Modules::SaveDataMissions, &Modules::SaveDataChallenge,
                      &Modules::SaveDataMissionsOld, &Modules::SaveDataChallengeOld, &Modules::SaveNetworkNamePlay,
                      &Modules::SaveNetworkNameRoom, &Modules::SaveBonusWinFirst, &Modules::SaveSettingValue})
        save();
    Modules::Reset();
}

// Opening the file (which reads the whole store) and loading every key, as a start does.
void BM_OpenStoreAndLoadDataSave(benchmark::State& state) {
    FillStore();
    for (auto _ : state) {
        // The store is local to the loop body, so closing it at the end of each pass is timed as
        // well.
        auto store = engine::OpenSqliteStore(StoreFile());
        Modules::Reset();
        Modules::store = store.get();
        Modules::LoadDataSave();
        benchmark::DoNotOptimize(Modules::totalCoin);
    }
    Modules::Reset();
}
BENCHMARK(BM_OpenStoreAndLoadDataSave)->Unit(benchmark::kMicrosecond);

// LoadDataSave alone, from a store already open.
void BM_LoadDataSave(benchmark::State& state) {
    FillStore();
    auto store = engine::OpenSqliteStore(StoreFile());
    for (auto _ : state) {
        // The reset is inside the timed loop, so its cost is part of the figure.
        Modules::Reset();
        Modules::store = store.get();
        Modules::LoadDataSave();
        benchmark::DoNotOptimize(Modules::totalCoin);
    }
    Modules::Reset();
}
BENCHMARK(BM_LoadDataSave)->Unit(benchmark::kMicrosecond);

// One save: value and twin written and committed to the file (WAL).
void BM_SaveCoin(benchmark::State& state) {
    FillStore();
    auto store = engine::OpenSqliteStore(StoreFile());
    Modules::store = store.get();
    Modules::LoadDataSave();
    for (auto _ : state) {
        // Each pass saves a different number, counting up from the loaded coin total.
        ++Modules::totalCoin;
        Modules::SaveCoin();
    }
    Modules::Reset();
}
BENCHMARK(BM_SaveCoin)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // FillStore clears the folder only before writing, so the last benchmark's file remains until
    // this line.
    std::filesystem::remove_all(StoreFile().parent_path());
    return 0;
}
