// The test main: every test runs in a fresh program folder of its own, so no test
// reads or writes the settings another left behind, and keeps its registry there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/Startup.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string dir;
    if (std::getenv("PROGRAM_DIR") == nullptr) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kvr-test-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) {
            dir = made;
            setenv("PROGRAM_DIR", made, 1);
        }
    }
    // The registry stand-in keeps its files in the program folder too, never in the
    // user's configuration folder.
    if (std::getenv("REGISTRY_DIR") == nullptr && std::getenv("PROGRAM_DIR") != nullptr)
        setenv("REGISTRY_DIR", (std::string(std::getenv("PROGRAM_DIR")) + "/registry").c_str(), 1);
    // No test prints into the user's documents folder: one that prints sets its own printers.
    if (std::getenv("PRINTERS") == nullptr) setenv("PRINTERS", "", 1);
    // No test sees the machine's serial ports: one that uses a port enters it in its own table.
    if (std::getenv("COM_PORTS") == nullptr) setenv("COM_PORTS", "", 1);
    // No test reaches past the loopback, run by make or by hand: the network layer refuses
    // every address outside 127.0.0.0/8, and the programs the tests start inherit it.
    setenv("NET_LOOPBACK_ONLY", "1", 1);
    // No test makes a sound, whatever sound cards the machine has.
    if (std::getenv("WAVE_OUT_DEVICES") == nullptr) setenv("WAVE_OUT_DEVICES", "0", 1);
    // Nor opens a browser or another program: the desktop's opener first on the PATH does
    // nothing (a test that wants to see what would be opened puts its own before it).
    if (!dir.empty()) {
        const std::string bin = dir + "/quiet-bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        setenv("PATH", (bin + ":" + (path != nullptr ? path : "")).c_str(), 1);
    }
    StartRuntime();
    int rc = RUN_ALL_TESTS();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return rc;
}
