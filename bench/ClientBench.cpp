#include "bench/ClientBench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/program/ConfiguratorWindows.h"
#include "bench/ClientDayArchive.h"
#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Application.h"
#include "platform/win/MessageBoxes.h"

namespace {

struct TBenchProgram {
    ManualClock Clock;
    THeadlessDriver Driver;
    std::unique_ptr<TApplication> App;

    explicit TBenchProgram(Integer Devices) {
        const auto dir = std::filesystem::temp_directory_path() / ("client-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        setenv("PROGRAM_DIR", (dir.string() + "/").c_str(), 1);
        setenv("COM_PORTS", "", 1);
        setenv("WAVE_OUT_DEVICES", "0", 1);
        setenv("PRINTERS", "", 1);
        std::ofstream(dir / ChangeFileExt(ExtractFileName(ProgramFileName()), ".ini"), std::ios::binary)
            << "[Settings]\r\nConnMode=1\r\nDevIP=127.000.000.001\r\nDevPort=15021\r\n";
        SetClock(&Clock);
        // The note that no serial port exists, and whatever else a box would ask.
        Driver.OnProblem = [](const String& Problem) { std::fprintf(stderr, "bench: %s\n", Problem.c_str()); };
        for (int i = 0; i < 4; ++i) Driver.AnswerNextBox(IDOK);
        App = std::make_unique<TApplication>(nullptr);
        SetApplicationInstance(App.get());
        CreateConfiguratorWindows(*App);
        Driver.ClearBoxes();
        const TZUVClientSettings block = ClientScaleBlock(Devices);
        ZUVClient_Form->ApplyClientSettings(block, false);
        // On screen, as the user has it: the table repaints what changes in view.
        ZUVClient_Form->Show();
        Driver.ClearBoxes();
    }
};

}  // namespace

TZUVClient_Form& StartedBenchClient(Integer Devices) {
    // Kept to the end of the process: taking the windows down again is not measured.
    static TBenchProgram* program = new TBenchProgram(Devices);
    // A bench that measures closing the client takes it down; the benches run
    // interleaved, so the ones after it get a client made anew, as the first was.
    if (ZUVClient_Form == nullptr) {
        program->App->CreateForm<TZUVClient_Form>();
        ZUVClient_Form->ApplyClientSettings(ClientScaleBlock(Devices), false);
        ZUVClient_Form->Show();
    }
    return *ZUVClient_Form;
}

double ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
}
