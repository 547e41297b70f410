#pragma once
// The configurator as the program starts it: the test writes the settings file beside
// the program first (always with a loopback instrument address), then every window is
// made in the program's order.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Adjustment.h"
#include "app/ModeSelect.h"
#include "app/PortSettings.h"
#include "platform/rtl/Files.h"
#include "tests/app/MainWindowFixture.h"

// The settings file the main window reads: named like the test program, in PROGRAM_DIR.
class SettingsFile {
public:
    SettingsFile() { std::remove(Path().c_str()); }
    explicit SettingsFile(const std::string& Text) : SettingsFile() { Write(Text); }
    ~SettingsFile() { std::remove(Path().c_str()); }

    static std::string Path() { return ProgramDir() + ChangeFileExt(ExtractFileName(ProgramFileName()), ".ini"); }
    void Write(const std::string& Text) const { std::ofstream(Path(), std::ios::binary) << Text; }
    std::string Read() const {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// A settings section holding Lines (each "Key=Value") after a loopback DevIP.
inline std::string SettingsText(const std::string& Lines = "") {
    return "[Settings]\r\nDevIP=127.0.0.1\r\n" + Lines;
}

// The main window fixture with every window made in the program's order after it
// (MadeWindows::All); main names the main window among them. Settings tells whether the
// settings file will not be read, which the start then says; PortNoteKey the key whose
// press closes the note that no serial port exists (0: a click).
struct StartedConfigurator : MainWindow {
    explicit StartedConfigurator(SettingsRead Settings = SettingsRead::Read, Word PortNoteKey = 0)
        : MainWindow(MadeWindows::All, Settings, PortNoteKey) {}
    TTestMain_Form* main = form;
};
