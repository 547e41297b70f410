#pragma once
// The calibration window against a simulated instrument: the configurator started on it
// over TCP (RTU frames) or on its pseudo-terminal, the frames the instrument got, and
// the RTU frames a procedure is expected to send.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SerialDrv.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Menus.h"
#include "platform/win/Windows.h"
#include "tests/app/ConfiguratorFixture.h"
#include "tests/app/NetworkTests.h"
#include "tests/support/Later.h"

const char* const CalibrationCaption = "Конфигуратор КВР - ЗУВ - Ярен-М";

// The test's clock: its date and time can be made to stand still, and while a serial
// transaction is open it jumps to the next timer only once the instrument's answer has
// reached the line (waited for for real, within a generous limit).
class CalibrationClock : public ManualClock {
public:
    TDateTime FixedNow = 0;  // 0: the time moves with the clock
    SerialDrv::TSerialPortDriver* Line = nullptr;
    std::function<void(std::uint32_t Ms)> OnSleep;  // told of each sleep before it (may throw)

    TDateTime LocalNow() override { return FixedNow != 0 ? FixedNow : ManualClock::LocalNow(); }
    void Sleep(std::uint32_t Ms) override {
        if (OnSleep) OnSleep(Ms);
        if (Line != nullptr) WaitForLineInput(Line, 1);
        ManualClock::Sleep(Ms);
    }
};

// The serial line the calibration tests use, as COM5.
constexpr int CalibrationComPort = 5;

// The configurator started on a simulated instrument, in the given model, under the
// Russian number format: over TCP with RTU frames, or on the instrument's serial line
// at 9600 baud.
struct CalibrationBench {
    TSavedFormatSettings saved = (SetFormatSettings(RussianFormatSettings()), TSavedFormatSettings());
    std::unique_ptr<SimulatedInstrument> simulated;
    SimulatedInstrument& sim;
    SettingsFile ini;
    CalibrationClock clock;
    StartedConfigurator c;
    TAdjustment_Form* w = Adjustment_Form;

    CalibrationBench(const std::vector<std::string>& SimArgs, Integer Model, bool Serial = false)
        : simulated(Serial ? std::make_unique<SimulatedInstrument>(CalibrationComPort, SimArgs)
                           : std::make_unique<SimulatedInstrument>(SimArgs)),
          sim(*simulated),
          ini(SettingsText(Serial ? "ConnMode=0\r\nBoudRate_index=3\r\nRetries=1\r\n"
                                  : "ConnMode=1\r\nDevPort=" + std::to_string(sim.TcpPort()) +
                                        "\r\nMBTCPIP_RTU=0\r\nRetries=1\r\n")) {
        TMain_Form* m = c.main;
        if (Serial) {
            c.OnSerialLine(CalibrationComPort);
            clock.Line = m->Main_SerialPortDriver;
        } else {
            c.OnTCP(sim.TcpPort(), false);
        }
        c.OneSendingEach();
        m->SetConfiguratorMode(Model);
        c.UsedFromMainWindow();
        c.app.ClearBoxes();
        clock.Advance(c.app.TestClock().Milliseconds());
        SetClock(&clock);
    }
    ~CalibrationBench() { SetClock(&c.app.TestClock()); }

    // Opens the window from the menu item; User runs once it is up and closes it.
    void Open(TMenuItem* Item, std::function<void()> User) {
        Later(w, 20, [this, User] {
            User();
            w->Close();
        });
        Item->Click();
    }
    // The frames the instrument got, in order.
    std::vector<std::string> Frames() {
        std::vector<std::string> frames;
        for (const std::string& line : sim.Lines()) {
            const size_t at = line.find("<- ");
            if (at != std::string::npos) frames.push_back(line.substr(at + 3));
        }
        return frames;
    }
    // Waits until the instrument has logged Count frames.
    std::vector<std::string> WaitForFrames(size_t Count) {
        while (Frames().size() < Count && !sim.WaitForLine("<- ", sim.Lines().size()).empty()) {
        }
        return Frames();
    }
    void Retype(TVivIdovEdit* Edit, double Value) { Edit->SetFloatValue(Value); }
};

// An RTU frame to address 247 as the simulator logs it: Body, then its CRC.
inline std::string CalibrationFrame(Bytes Body) {
    Body.insert(Body.begin(), 0xF7);
    const Word crc = ModbusCRC16(Body.data(), static_cast<Integer>(Body.size()));
    Body.push_back(static_cast<Byte>(crc));
    Body.push_back(static_cast<Byte>(crc >> 8));
    std::string text;
    char hex[4];
    for (Byte b : Body) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        if (!text.empty()) text += ' ';
        text += hex;
    }
    return text;
}

// A single-precision write to holding register Register.
inline std::string CalibrationFloatWrite(Integer Register, Single Value) {
    Cardinal bits = 0;
    std::memcpy(&bits, &Value, sizeof bits);
    return CalibrationFrame({0x10, static_cast<Byte>(Register >> 8), static_cast<Byte>(Register), 0x00, 0x02, 0x04,
                             static_cast<Byte>(bits >> 24), static_cast<Byte>(bits >> 16), static_cast<Byte>(bits >> 8),
                             static_cast<Byte>(bits)});
}

// A read of Count registers from Register with function Function (3 holding, 4 input).
inline std::string CalibrationRead(Byte Function, Integer Register, Integer Count) {
    return CalibrationFrame({Function, static_cast<Byte>(Register >> 8), static_cast<Byte>(Register), 0x00,
                             static_cast<Byte>(Count)});
}
