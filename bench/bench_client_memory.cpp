// The memory the polling client gives back when its archive is cleared, after what a user
// does with a day: the archive file opened, the charts' marks switched to "Значение", the
// table exported as text and as a workbook, the charts printed, and then "Очистить
// массив" ("Да" to "Все данные будут потеряны"). Each command runs through the client's
// own handler, its dialogs answered and its boxes taken with Enter, as the user gives
// them. The program's resident memory after the clear, beside the idle client's before the
// open: the program started and its client window painted, no archive ever shown. Aimed
// at: at most 1.5 times it, after an hour of records (720) and after a day (17,280) of 246
// transmitters whose values all differ within each series.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/client/ClientArchiveFiles.h"
#include "app/client/ZUVClient.h"
#include "bench/ClientBench.h"
#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "platform/print/PrinterSetup.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogResponder.h"
#include "platform/win/MessageBoxes.h"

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

// The user's part in the commands' dialogs and boxes, for as long as it lives: the file to
// open, the folder of the exports, one copy printed on a printer writing into that folder,
// and Enter on every box.
class TBenchUser {
public:
    TBenchUser(const std::string& Folder, const std::string& File) {
        FResponder = SetDialogResponder([Folder, File](const TDialogQuestion& Q) -> std::optional<TDialogAnswer> {
            if (Q.Kind == "open") return TDialogAnswer{true, File};
            if (Q.Kind == "print") return TDialogAnswer{true, "1"};
            return TDialogAnswer{true, Folder};
        });
        FPresenter = SetMessageBoxPresenter([](const TMessageBoxRequest& Box) { return Box.DefaultAnswer(); });
        TPrinterSetup printer;
        printer.Name = "PDF";
        printer.Folder = Folder;
        SetPrinters({printer});
    }
    ~TBenchUser() {
        ResetPrinters();
        SetMessageBoxPresenter(std::move(FPresenter));
        SetDialogResponder(std::move(FResponder));
    }
    TBenchUser(const TBenchUser&) = delete;
    TBenchUser& operator=(const TBenchUser&) = delete;

private:
    TDialogResponder FResponder;
    TMessageBoxPresenter FPresenter;
};

// Opens Records records of the day from a file, shows them with value marks, exports the
// table twice, prints the charts and clears the archive; answers the resident memory then,
// and how much the program held at the peak of the open.
void OpenedUsedAndCleared(benchmark::State& state, Integer Records) {
    NeverOpenedResident();
    TZUVClient_Form& client = StartedBenchClient();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("client-sequence-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "day.zuv").string();
    WriteClientArchive(*ClientScaleArchive(Records), ClientScaleBlock(), file);
    double shown = 0, resident = 0;
    for (auto _ : state) {
        TBenchUser user(folder.string(), file);
        client.OpenClientArchiveDialog();
        client.Marks_ZEVRadioGroupChange(nullptr, 1);  // "Значение"
        Application->ProcessMessages();
        shown = ResidentBytes();
        client.SaveClientTableText();
        client.ExportClientTableXls();
        // The charts as printing prints them now.
        client.PrintClientCharts();
        client.ClearClientArchive(true);
        Application->ProcessMessages();
        resident = ResidentBytes();
        client.Marks_ZEVRadioGroupChange(nullptr, 0);  // back to none, for the next row
    }
    std::filesystem::remove_all(folder);
    state.counters["MB shown"] = shown / 1e6;
    state.counters["MB"] = resident / 1e6;
}

void BM_ClientClearedAfterHour(benchmark::State& state) { OpenedUsedAndCleared(state, ClientHourRecords); }
BENCHMARK(BM_ClientClearedAfterHour)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK_FLOOR("BM_ClientClearedAfterHour", "BM_ClientNeverOpened", 1.5, "MB");

void BM_ClientClearedAfterDay(benchmark::State& state) { OpenedUsedAndCleared(state, ClientDayRecords); }
BENCHMARK(BM_ClientClearedAfterDay)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK_FLOOR("BM_ClientClearedAfterDay", "BM_ClientNeverOpened", 1.5, "MB");

}  // namespace
