// Cost of the durable store: a synced write per coin collected, a change of many keys in one commit (the
// reset of every level), and the reads of a scene start.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/support/AllocCounter.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"

namespace {

struct TempStores {
    std::filesystem::path dir;
    TempStores() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brambleton-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        (void)engine::Storage::Open(dir);
    }
    ~TempStores() {
        engine::Storage::Close();
        std::filesystem::remove_all(dir);
    }
};

void BM_SaveInt(benchmark::State& state) {
    TempStores stores;
    int coins = 0;
    bench::AllocScope scope;
    for (auto _ : state) engine::SaveStore::Save("TotalCoin", ++coins);
    scope.Report(state);
}
BENCHMARK(BM_SaveInt);

// Eleven keys written as one change, as a purchase or the reset after a won level changes its keys.
void BM_ElevenKeysInOneTransaction(benchmark::State& state) {
    TempStores stores;
    const std::string keys[] = {"StatHealth",
                                "StatShield",
                                "StatGas",
                                "StatAcceleration",
                                "StatTopSpeed",
                                "StatHandling",
                                "UpgradeProgressEngine",
                                "UpgradeProgressDurability",
                                "UpgradeProgressShield",
                                "UpgradeProgressGasTank",
                                "UpgradeProgressWeapon"};
    int level = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        engine::SaveStore::Transaction change;
        ++level;
        for (const std::string& key : keys) engine::SaveStore::Save(key, level);
    }
    scope.Report(state);
}
BENCHMARK(BM_ElevenKeysInOneTransaction);

void BM_LoadInt(benchmark::State& state) {
    TempStores stores;
    engine::SaveStore::Save("TotalCoin", 20);
    bench::AllocScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(engine::SaveStore::Load("TotalCoin", 0));
    scope.Report(state);
}
BENCHMARK(BM_LoadInt);

void BM_LoadAbsentKey(benchmark::State& state) {
    TempStores stores;
    bench::AllocScope scope;
    for (auto _ : state) benchmark::DoNotOptimize(engine::SaveStore::Load("StatTopSpeed", 0));
    scope.Report(state);
}
BENCHMARK(BM_LoadAbsentKey);

}  // namespace

BENCHMARK_MAIN();
