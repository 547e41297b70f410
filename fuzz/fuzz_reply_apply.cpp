// Fuzz target for the main window's application of reply data to its parameter rows
// (integers, floats, addresses, texts and their status texts), on the headless driver.
// The window is built once; every box it shows is answered at once with its default.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include "app/Main.h"
#include "app/program/ConfiguratorWindows.h"
#include "fuzz/ReplyApplyHarness.h"
#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"

namespace {

// The driver, the application and its windows are kept to the end of the process: they
// are never taken down (at exit the run-time's thread storage is gone before statics),
// so the leak check leaves out what they hold.
THeadlessDriver& Driver() {
    static THeadlessDriver* driver = new THeadlessDriver;
    return *driver;
}

TMain_Form& FuzzWindow() {
    static ManualClock* clock = new ManualClock;
    static TApplication* app = [] {
        // The settings file goes to a folder of the run's own, not beside the program.
        const auto dir = std::filesystem::temp_directory_path() / ("reply-apply-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        setenv("PROGRAM_DIR", (dir.string() + "/").c_str(), 1);
        setenv("NET_LOOPBACK_ONLY", "1", 1);  // whatever a reply sets going stays on loopback
        SetClock(clock);
        THeadlessDriver& driver = Driver();
        driver.OnProblem = [](const String&) {};
        __lsan_disable();
        auto* made = new TApplication(nullptr);
        SetApplicationInstance(made);
        CreateConfiguratorWindows(*made);
        __lsan_enable();
        return made;
    }();
    (void)app;
    return *Main_Form;
}

}  // namespace

// What the kept windows hold is no leak: the check at exit is left out (each input's own
// leak check stays).
extern "C" const char* __asan_default_options() { return "leak_check_at_exit=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMain_Form& form = FuzzWindow();
    fuzzing::RunReplyApplyInput(form, data, size);
    form.RequestQueueCount = 0;
    Driver().ClearBoxes();
    return 0;
}
