// The polling client's charts printed at a full day: 246 transmitters of 17,280 records
// whose values all differ within each series, replayed into the client as an opened file
// is, printed through the client's own command ("Печать графиков", one copy) to the PDF
// file printer at its 300 dots per inch. Measured: the program's resident memory at its
// peak while it prints, beside its peak before (the day opened and both charts painted),
// aimed at 1.1 times it at most; a page of a million elements is not to be held whole.
// Two rows: the lines of a program that has no saved view settings yet, each of a day's
// short segments a dotted line of its own (2.5 million of them on the humidity page),
// and the solid lines of one that has.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/client/ZUVClient.h"
#include "bench/ClientBench.h"
#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "charts/Chart.h"
#include "charts/Series.h"
#include "platform/print/PrinterSetup.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogResponder.h"

namespace {

// The program's resident memory at its peak so far, in bytes.
double PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}

// The peak starts anew from what the program holds now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The client with the day shown, made once; its peak memory by then.
double DayPeak() {
    static const double peak = [] {
        TZUVClient_Form& c = StartedBenchClient();
        c.ClientArchive = ClientScaleArchive(ClientDayRecords);
        c.ReplayClientArchive(*c.ClientArchive);
        Application->ProcessMessages();
        return PeakResidentBytes();
    }();
    return peak;
}

void BM_ClientDayPeak(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) peak = DayPeak();
    state.counters["MB"] = peak / 1e6;
}
BENCHMARK(BM_ClientDayPeak)->Iterations(1)->Repetitions(1);

// Prints both charts, one copy, into a folder of its own; answers the file's bytes.
std::uintmax_t PrintCharts(TZUVClient_Form& Client) {
    const auto folder = std::filesystem::temp_directory_path() / "client-print-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    TPrinterSetup pdf;
    pdf.Name = "PDF";
    pdf.Folder = folder.string();
    SetPrinters({pdf});
    const TDialogResponder previous =
        SetDialogResponder([](const TDialogQuestion&) { return std::optional<TDialogAnswer>(TDialogAnswer{true, "1"}); });
    Client.PrintClientCharts();
    SetDialogResponder(previous);
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) bytes += file.file_size();
    std::filesystem::remove_all(folder);
    return bytes;
}

// Arg: 1 for the dotted lines of a program without saved view settings, 0 for solid ones.
void BM_ClientPrintDay(benchmark::State& state) {
    DayPeak();
    TZUVClient_Form& client = StartedBenchClient();
    for (const TClientPollSlot* slot : client.PollList)
        for (TChartSeries* series : {slot->RHSeries, slot->TSeries})
            static_cast<TCustomSeries*>(series)->LinePen()->SetSmallDots(state.range(0) != 0);
    client.RH_Chart->Repaint();
    client.TC_Chart->Repaint();
    Application->ProcessMessages();
    std::uintmax_t bytes = 0;
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        bytes = PrintCharts(client);
        peak = PeakResidentBytes();
    }
    if (bytes == 0) state.SkipWithError("nothing was printed");
    state.counters["MB"] = peak / 1e6;
    state.counters["file MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ClientPrintDay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

BENCHMARK_FLOOR("BM_ClientPrintDay/1", "BM_ClientDayPeak", 1.1, "MB");
BENCHMARK_FLOOR("BM_ClientPrintDay/0", "BM_ClientDayPeak", 1.1, "MB");

}  // namespace
