#pragma once
// The archive download dialog of the client against a simulated networked instrument
// over Modbus TCP: the simulator's arguments, and the client started on it with the
// dialog ready to be shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/PortSettings.h"
#include "app/client/ArcDownload.h"
#include "controls/ZEVButton.h"
#include "platform/rtl/MainThread.h"
#include "tests/app/SimulatedInstrument.h"
#include "tests/app/client/ClientFixture.h"
#include "tests/support/Later.h"

const char* const DownloadCaption = "Загрузка данных";

// The simulator on TCP 127.0.0.1:15021 with one networked instrument at address 247.
inline std::vector<std::string> DownloadSimArgs(const std::string& Model, const std::string& Archive,
                                         const std::vector<std::string>& More = {}) {
    std::vector<std::string> args{"--tcp", "127.0.0.1:15021", "--instrument", Model, "--archive", Archive};
    args.insert(args.end(), More.begin(), More.end());
    return args;
}

// The client over Modbus TCP (one sending per request) on the simulator, the dialog
// ready to be shown.
struct DownloadBench {
    SimulatedInstrument sim;
    StartedClient s{ClientSettingsText("MBTCPIP_RTU=1\r\nRetries=1\r\nNetAddr=247\r\n")};
    TMain_Form* m = s.main;
    TZUVClient_Form* client = s.client;
    TArcDownload_Form* w = ArcDownload_Form;

    explicit DownloadBench(const std::vector<std::string>& SimArgs) : sim(SimArgs) {
        m->SessionId = 0x2A4D;
        s.c.UsedFromMainWindow();
        if (PortSettings_Form != nullptr) PortSettings_Form->Hide();
        s.app.ClearBoxes();
    }

    // Shows the dialog modally; User runs once it is up, then the dialog is closed if
    // it still stands.
    void Open(std::function<void()> User) {
        Later(w, 20, [this, User] {
            User();
            if (w->Visible()) w->Close();
        });
        w->ShowModal();
    }
    // The Modbus part (function code on) of every request the instrument got, in order.
    std::vector<std::string> Frames() const {
        std::vector<std::string> frames;
        for (const std::string& line : sim.Lines()) {
            const size_t at = line.find("<- ");
            if (at == std::string::npos) continue;
            const std::string frame = line.substr(at + 3);
            frames.push_back(frame.size() > 18 ? frame.substr(18) : frame);  // after the MBAP header
        }
        return frames;
    }
    // Every request the instrument got, once the program's connections are all served:
    // none it sent can still be on its way.
    std::vector<std::string> AllFrames() {
        EXPECT_TRUE(sim.WaitUntilServed());
        return Frames();
    }
    // A pass of a wait (PumpUntil): the queued calls, then 10 ms of the test's clock.
    void RunCallsAndClock() {
        RunMainThreadQueue();
        WaitForMainThreadWork(1);
        s.app.Advance(10);
    }
    void Search() { s.app.Click(w->ForAllArc_ZEVButton); }
    const TRecordedBox* LastBox() const { return s.app.Boxes().empty() ? nullptr : &s.app.Boxes().back(); }
};
