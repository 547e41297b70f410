// The memory the polling client gives back when its archive is cleared ("Да" to "Все
// данные будут потеряны"): the program's resident memory after an archive of 246
// transmitters was shown and cleared, beside its floor, the resident memory of the same
// program that never showed a day: its client window painted, and a table and charts of
// two records shown and cleared, so that what any first showing sets up for good (the
// fonts' glyphs, the charts' back buffers, the grid's columns) is in both. Aimed at: at
// most 1.2 times the floor, after an hour of records (720) and after a day (17,280). The
// client before it ever showed anything is printed too.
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

// The same program once it has shown two records and cleared them: it never held a day.
double NoDayResident() {
    static const double resident = [] {
        NeverOpenedResident();
        TZUVClient_Form& client = StartedBenchClient();
        client.ClientArchive = ClientScaleArchive(2);
        client.ReplayClientArchive(*client.ClientArchive);
        Application->ProcessMessages();
        client.ClearClientArchive(false);
        Application->ProcessMessages();
        return ResidentBytes();
    }();
    return resident;
}

void BM_ClientNeverShowedADay(benchmark::State& state) {
    double resident = 0;
    for (auto _ : state) resident = NoDayResident();
    state.counters["MB"] = resident / 1e6;
}
BENCHMARK(BM_ClientNeverShowedADay)->Iterations(1)->Repetitions(1);

// The archive made the client's, shown in its table and charts, and cleared.
void ShownAndCleared(benchmark::State& state, Integer Records) {
    NoDayResident();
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
BENCHMARK_FLOOR("BM_ClientClearedAfterHour", "BM_ClientNeverShowedADay", 1.2, "MB");

void BM_ClientClearedAfterDay(benchmark::State& state) { ShownAndCleared(state, ClientDayRecords); }
BENCHMARK(BM_ClientClearedAfterDay)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK_FLOOR("BM_ClientClearedAfterDay", "BM_ClientNeverShowedADay", 1.2, "MB");

}  // namespace
