// The calibration window's device and sensors pages against a simulated instrument on
// TCP (RTU frames): the frames each procedure sends, in order, what it writes, and what
// the user is shown.
#include <functional>
#include <string>
#include <vector>

#include "app/WaitMsg.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/VirtualKeys.h"
#include "tests/app/ConfiguratorFixture.h"
#include "tests/app/NetworkTestWindow.h"
#include "tests/support/Later.h"
#include "tests/support/Snapshots.h"

namespace {

const char* const CalibrationCaption = "Конфигуратор КВР - ЗУВ - Ярен-М";

// The configurator started on a simulated instrument reached over TCP with RTU frames,
// in the given model, under the Russian number format.
struct CalibrationBench {
    TSavedFormatSettings saved = (SetFormatSettings(RussianFormatSettings()), TSavedFormatSettings());
    SimulatedInstrument sim;
    SettingsFile ini;
    StartedConfigurator c;
    TAdjustment_Form* w = Adjustment_Form;

    CalibrationBench(const std::vector<std::string>& SimArgs, Integer Model)
        : sim(SimArgs),
          ini(SettingsText("ConnMode=1\r\nDevPort=" + std::to_string(sim.TcpPort()) + "\r\nMBTCPIP_RTU=0\r\nRetries=1\r\n")) {
        c.main->ConnMode = ModbusTCPMode;
        c.main->DevIP = "127.000.000.001";
        c.main->DevPort = std::to_string(sim.TcpPort());
        c.main->MBTCPIP_RTU = false;
        c.main->Retries = 1;
        c.main->SetConfiguratorMode(Model);
        c.app.ClearBoxes();
    }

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

std::vector<std::string> CalibrationMeasureFrames(const char* TypeWrite, const char* TypeRestore) {
    return {"F7 06 FF F0 00 00 AD 7B", "F7 03 00 20 00 01 91 56", TypeWrite, "F7 04 00 00 00 02 65 5D",
            "F7 04 00 10 00 02 64 98", TypeRestore};
}

const char* const CalibrationResetQuestion = "Сбросить для датчика";

}  // namespace

TEST(CalibrationWindow, TheShiftIsTheTrueValueLessTheMeasuredOnePlusTheOldShiftWithinItsLimits) {
    const struct {
        const char* pinH272;
        double signal;
        const char* written;  // nullptr: refused
    } cases[] = {
        {"0.3", 20.0, "F7 10 01 10 00 02 04 3F 4C CC CD BB EE"},  // 20 - 19.5 + 0.3 = 0.8
        {"0", 51.5, "F7 10 01 10 00 02 04 42 00 00 00 F6 C0"},    // 32.0 is the limit itself
        {"0", 51.6, nullptr},                                      // 32.1 is beyond it
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.signal);
        CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e", "--still", "--pin",
                            std::string("H272=") + k.pinH272, "--pin", "In0=19.5"},
                           4);
        String waitText;
        bool okShown = false, waitVisible = true, enabled = false;
        b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);  // on showing the page
        b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);  // on choosing type 9
        if (k.written == nullptr) b.c.app.AnswerNextBox(IDOK, "Величина сдвига");
        b.Open(b.c.main->SensAdj_MenuItem, [&] {
            EXPECT_EQ(b.w->Adjustment_PageControl->ActivePage(), b.w->SensAdj_TabSheet);
            b.w->SensorType_ComboBox->SetItemIndex(9);
            b.w->SensorType_ComboBoxChange(b.w->SensorType_ComboBox);
            EXPECT_EQ(b.w->SelectedSensorType, 9);
            b.Retype(b.w->Signal1_VivIdovEdit, k.signal);
            b.c.app.Click(b.w->WriteSignalShift_Button);
            waitText = WaitMsg_Form->Msg_Label->Caption();
            okShown = WaitMsg_Form->Ok_Button->Visible();
            waitVisible = WaitMsg_Form->Visible();
            enabled = b.w->Enabled();
            if (okShown) b.c.app.Click(WaitMsg_Form->Ok_Button);
        });
        std::vector<std::string> expected{"F7 03 01 10 00 02 D0 A4"};
        for (const std::string& f : CalibrationMeasureFrames("F7 06 00 20 00 09 5C 90", "F7 06 00 20 00 0E 1D 52"))
            expected.push_back(f);
        if (k.written != nullptr) expected.push_back(k.written);
        EXPECT_EQ(b.WaitForFrames(expected.size()), expected);
        if (k.written != nullptr) {
            EXPECT_EQ(waitText, "Значение сдвига успешно прописано");
            EXPECT_TRUE(okShown);
            EXPECT_TRUE(b.c.app.Boxes().size() == 2u);
        } else {
            ASSERT_EQ(b.c.app.Boxes().size(), 3u);
            const TRecordedBox& box = b.c.app.Boxes()[2];
            EXPECT_EQ(box.Text,
                      "Величина сдвига выходит за пределы допутимого значения.\n\r   Проверьте правильность замыкания "
                      "входа.");
            EXPECT_EQ(box.Caption, CalibrationCaption);
            EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_FALSE(waitVisible);
            EXPECT_TRUE(enabled);
        }
    }
}

TEST(CalibrationWindow, TheCurrentLoopSlopeCountsFromFourMilliampereAndBadSignalsWriteNothing) {
    const struct {
        const char* in0;
        const char* in16;
        Integer type;
        const char* box;      // "": success
        const char* written;  // the slope written after the measurement; nullptr: none
    } cases[] = {
        {"12", "19", 14, "", "F7 10 02 1A 00 02 04 3F 88 88 89 5D AF"},  // (20 - 4) / (19 + 0 - 4)
        {"0", "19", 14, "Неверный входной сигнал", nullptr},
        {"12", "4", 14, "Неверный входной сигнал", nullptr},  // no span above 4 mA
        {"5", "0", 9, "Величина наклона", nullptr},             // 20 / 5 = 4 is beyond 3.2
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.in0) + " " + k.in16);
        CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e", "--still", "--pin",
                            std::string("In0=") + k.in0, "--pin", std::string("In16=") + k.in16},
                           4);
        b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);
        if (k.type != 1) b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);
        if (*k.box != 0) b.c.app.AnswerNextBox(IDOK, k.box);
        String waitText;
        b.Open(b.c.main->SensAdj_MenuItem, [&] {
            b.w->SensorType_ComboBox->SetItemIndex(k.type);
            b.w->SensorType_ComboBoxChange(nullptr);
            b.Retype(b.w->Signal2_VivIdovEdit, 20.0);
            b.c.app.Click(b.w->WriteSignalSlope_Button);
            waitText = WaitMsg_Form->Msg_Label->Caption();
            if (WaitMsg_Form->Ok_Button->Visible()) b.c.app.Click(WaitMsg_Form->Ok_Button);
        });
        const bool loop = k.type == 14;
        std::vector<std::string> expected{loop ? "F7 10 02 1A 00 02 04 3F 80 00 00 7B CB"
                                               : "F7 10 02 10 00 02 04 3F 80 00 00 FB B4"};
        for (const std::string& f : CalibrationMeasureFrames(loop ? "F7 06 00 20 00 0E 1D 52" : "F7 06 00 20 00 09 5C 90",
                                                  "F7 06 00 20 00 0E 1D 52"))
            expected.push_back(f);
        if (loop && std::string(k.in0) != "0") expected.push_back("F7 03 01 1A 00 02 F0 A6");  // the shift
        if (k.written != nullptr) expected.push_back(k.written);
        EXPECT_EQ(b.WaitForFrames(expected.size()), expected);
        if (*k.box == 0) {
            EXPECT_EQ(waitText, "Значение наклона успешно прописано");
        } else {
            const TRecordedBox& box = b.c.app.Boxes().back();
            EXPECT_NE(box.Text.find(k.box), String::npos);
            EXPECT_EQ(box.Caption, CalibrationCaption);
            EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_FALSE(WaitMsg_Form->Visible());
        }
    }
}
