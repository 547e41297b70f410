// The memory the polling client gives back when its archive is cleared ("Да" to "Все
// данные будут потеряны"): the program's resident memory after an archive of 246
// transmitters was shown and cleared, beside its floor, the resident memory of the same
// program, its client window painted, before it ever showed one. Aimed at: at most 1.2 times the floor. An hour of
// records (720) always; with BENCH_CLIENT_DAY=1 also a day (17,280).
#include <cstdlib>

#include "app/client/ZUVClient.h"
#include "bench/ClientBench.h"
#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "platform/ui/Application.h"

namespace {

// The program started and its client window painted, before any archive was shown:
// taken once, by whichever of this file's benchmarks runs first.
double NeverOpenedResident() {
    static const double resident = [] {
        StartedBenchClient();
        Application->ProcessMessages();
        return ResidentBytes();
    }();
    return resident;
}

void BM_ClientNeverOpened(benchmark::State& state) {
    double resident = 0;
    for (auto _ : state) resident = NeverOpenedResident();
    state.counters["MB"] = resident / 1e6;
}
BENCHMARK(BM_ClientNeverOpened)->Iterations(1)->Repetitions(1);

// The archive made the client's, shown in its table and charts, and cleared.
void ShownAndCleared(benchmark::State& state, Integer Records) {
    NeverOpenedResident();
    TZUVClient_Form& client = StartedBenchClient();
    double shown = 0, resident = 0;
    for (auto _ : state) {
        client.ClientArchive = ClientScaleArchive(Records);
        client.ReplayClientArchive(*client.ClientArchive);
        shown = ResidentBytes();
        client.ClearClientArchive(false);
        resident = ResidentBytes();
    }
    state.counters["MB shown"] = shown / 1e6;
    state.counters["MB"] = resident / 1e6;
}

void BM_ClientClearedAfterHour(benchmark::State& state) { ShownAndCleared(state, ClientHourRecords); }
BENCHMARK(BM_ClientClearedAfterHour)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK_FLOOR("BM_ClientClearedAfterHour", "BM_ClientNeverOpened", 1.2, "MB");

void BM_ClientClearedAfterDay(benchmark::State& state) { ShownAndCleared(state, ClientDayRecords); }
[[maybe_unused]] const bool dayRegistered = [] {
    const char* day = std::getenv("BENCH_CLIENT_DAY");
    if (day == nullptr || *day != '1') return false;
    benchmark::RegisterBenchmark("BM_ClientClearedAfterDay", BM_ClientClearedAfterDay)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
    return true;
}();
BENCHMARK_FLOOR("BM_ClientClearedAfterDay", "BM_ClientNeverOpened", 1.2, "MB");

}  // namespace
