// The calibration window's device and sensors pages against a simulated instrument on
// TCP (RTU frames): the frames each procedure sends, in order, what it writes, and what
// the user is shown.
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/WaitMsg.h"
#include "controls/ZEVGroupBox.h"
#include "grid/editors/VivIdov.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/Backend.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/VirtualKeys.h"
#include "tests/app/CalibrationFixture.h"
#include "tests/support/Snapshots.h"

namespace {

// The six frames of one measurement, each whole with its CRC, so both arguments must be whole
// frames too. Register 65520 (FFF0) is written 0, register 32 (0020), which holds the sensor type,
// is read, and TypeWrite puts the type to measure there. The float pairs at input registers 0 and
// 16 are then read, and TypeRestore puts back the type found before. Only the two type writes
// differ between callers, and the order is part of what is checked.
std::vector<std::string> CalibrationMeasureFrames(const char* TypeWrite, const char* TypeRestore) {
    return {"F7 06 FF F0 00 00 AD 7B", "F7 03 00 20 00 01 91 56", TypeWrite, "F7 04 00 00 00 02 65 5D",
            "F7 04 00 10 00 02 64 98", TypeRestore};
}

// The part of the reset question that comes before the quoted sensor name, so one string serves
// whichever type is being asked about.
const char* const CalibrationResetQuestion = "Сбросить для датчика";

}  // namespace

// The transmitter page's point buttons show their captions with room on both sides, side
// by side inside their groups, the access groups still beside them inside the window.
TEST(CalibrationWindow, ThePointButtonsAreWiderThanTheirCaptions) {
    // The settings must be on disk before the windows are made. Being declared first, the file is
    // also removed last, after the windows are gone.
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    TAdjustment_Form* w = Adjustment_Form;
    // Measures the caption in the button's own font on a scratch bitmap, so the result follows the
    // fonts of the machine and not a fixed number of pixels.
    const auto textWidth = [](TButton* Button) {
        TBitmap surface;
        surface.Canvas()->Font()->Assign(Button->Font());
        return surface.Canvas()->TextWidth(Button->Caption());
    };
    const std::pair<TButton*, TButton*> rows[] = {{w->SHTRHP1_Button, w->SHTRHP2_Button},
                                                  {w->SHTTCP1_Button, w->SHTTCP2_Button}};
    for (const auto& [first, second] : rows) {
        for (TButton* b : {first, second}) {
            SCOPED_TRACE(b->Caption());
            // 16 pixels of room in total, which is 8 on each side of a centred caption.
            EXPECT_GE(b->Width(), textWidth(b) + 16);
            EXPECT_LE(b->BoundsRect().Right, b->Parent()->ClientWidth() - 4);
        }
        EXPECT_LT(first->BoundsRect().Right, second->Left());
    }
    // Checks both directions at once. A caption wider than 160 pixels must have made the group
    // wider than 370, and a narrower one must have left it at 370 or less: at 170 pixels a group
    // of 370 fails, at 150 a group of 371 fails.
    EXPECT_EQ(textWidth(w->SHTTCP2_Button) > 176 - 16, w->SHTTC_ZEVGroupBox->Width() > 370);
    for (TControl* group : {static_cast<TControl*>(w->SHTRH_ZEVGroupBox), static_cast<TControl*>(w->SHTTC_ZEVGroupBox),
                            static_cast<TControl*>(w->ResetAdjCoefs_Button)}) {
        EXPECT_LT(group->BoundsRect().Right, w->AdjAccess_ZEVGroupBox->Left());
        EXPECT_LT(group->BoundsRect().Right, w->AdjAccessLog_ZEVGroupBox->Left());
    }
    EXPECT_LE(w->AdjAccessLog_ZEVGroupBox->BoundsRect().Right + 8, w->ClientWidth());
}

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
        // H272 is the old shift of type 9 in the instrument and In0 is the value it measures. In
        // the first case 20.0 typed against 19.5 measured with an old shift of 0.3 gives 0.8,
        // which is 3F 4C CC CD in the written frame.
        CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e", "--still", "--pin",
                            std::string("H272=") + k.pinH272, "--pin", "In0=19.5"},
                           4);
        String waitText;
        // Each flag starts at the opposite of what is expected of it below, so a callback that
        // never ran would fail the checks and not pass them.
        bool okShown = false, waitVisible = true, enabled = false;
        // Answers are queued in the order the boxes come, before the window opens. IDNO keeps the
        // reset from sending its two writes, which would otherwise stand in the frame list and
        // wipe the pinned shift.
        b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);  // on showing the page
        b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);  // on choosing type 9
        if (k.written == nullptr) b.c.app.AnswerNextBox(IDOK, "Величина сдвига");
        b.Open(b.c.main->SensAdj_MenuItem, [&] {
            EXPECT_EQ(b.w->Adjustment_PageControl->ActivePage(), b.w->SensAdj_TabSheet);
            b.w->SensorType_ComboBox->SetItemIndex(9);
            // The handler is called directly after the index is set. The type it selects decides
            // both the value written to register 32 and the register of the shift.
            b.w->SensorType_ComboBoxChange(b.w->SensorType_ComboBox);
            EXPECT_EQ(b.w->SelectedSensorType, 9);
            b.Retype(b.w->Signal1_VivIdovEdit, k.signal);
            b.c.app.Click(b.w->WriteSignalShift_Button);
            // The wait box is read before its Ok button is pressed, since the state wanted is the
            // one the procedure left behind.
            waitText = WaitMsg_Form->Msg_Label->Caption();
            okShown = WaitMsg_Form->Ok_Button->Visible();
            waitVisible = WaitMsg_Form->Visible();
            enabled = b.w->Enabled();
            // After a refusal the wait box is already gone and the message was an ordinary box, so
            // there is no Ok button to press here.
            if (okShown) b.c.app.Click(WaitMsg_Form->Ok_Button);
        });
        // The old shift is read before the measurement, so a refused value has sent this read and
        // the six measuring frames too. Just the final write is missing.
        std::vector<std::string> expected{"F7 03 01 10 00 02 D0 A4"};
        for (const std::string& f : CalibrationMeasureFrames("F7 06 00 20 00 09 5C 90", "F7 06 00 20 00 0E 1D 52"))
            expected.push_back(f);
        if (k.written != nullptr) expected.push_back(k.written);
        EXPECT_EQ(b.WaitForFrames(expected.size()), expected);
        if (k.written != nullptr) {
            EXPECT_EQ(waitText, "Значение сдвига успешно прописано");
            EXPECT_TRUE(okShown);
            // The two boxes are the reset questions. Success is told in the wait box, which is not
            // recorded as a message box.
            EXPECT_TRUE(b.c.app.Boxes().size() == 2u);
        } else {
            // Two questions and the refusal. This must stop the test on failure, because the third
            // box is indexed next.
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

// For type 14 the slope is (signal - 4) / (In16 + shift - 4), and for type 9 it is signal / In0.
// With 20 typed the first case gives 16 / 15 = 1.0667, or 3F 88 88 89. In the third case 4 + 0 - 4
// leaves nothing to divide by, and in the last one the slope of 4 is over the limit.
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
        // Both types in the table, 14 and 9, take this branch, so each case answers the question
        // once for the page and once for the chosen type.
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
        // The slope is set to 1 (3F 80 00 00) before measuring, so the reading is not scaled by
        // the old slope. This write comes before the signal is judged, so the refused cases expect
        // it as well.
        std::vector<std::string> expected{loop ? "F7 10 02 1A 00 02 04 3F 80 00 00 7B CB"
                                               : "F7 10 02 10 00 02 04 3F 80 00 00 FB B4"};
        for (const std::string& f : CalibrationMeasureFrames(loop ? "F7 06 00 20 00 0E 1D 52" : "F7 06 00 20 00 09 5C 90",
                                                  "F7 06 00 20 00 0E 1D 52"))
            expected.push_back(f);
        // The shift of type 14 is read after the measurement, and just when In0 is not 0: a zero
        // there is refused at once. The case with In16 at 4 gets as far as this read, because the
        // shift is part of its divisor.
        if (loop && std::string(k.in0) != "0") expected.push_back("F7 03 01 1A 00 02 F0 A6");  // the shift
        if (k.written != nullptr) expected.push_back(k.written);
        EXPECT_EQ(b.WaitForFrames(expected.size()), expected);
        if (*k.box == 0) {
            EXPECT_EQ(waitText, "Значение наклона успешно прописано");
        } else {
            // The refusal is the last box to come, after the two reset questions.
            const TRecordedBox& box = b.c.app.Boxes().back();
            EXPECT_NE(box.Text.find(k.box), String::npos);
            EXPECT_EQ(box.Caption, CalibrationCaption);
            EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_FALSE(WaitMsg_Form->Visible());
        }
    }
}

namespace {

// Builds the frame that writes Type to register 32, as the text the simulator's frames are
// compared with. Type must fit in one byte, since the high byte of the value is fixed at 0. The
// CRC goes low byte first, as Modbus RTU has it: type 14 gives "F7 06 00 20 00 0E 1D 52". The text
// takes 23 characters and the terminator.
std::string CalibrationTypeWrite(Integer Type) {
    Bytes frame{0xF7, 0x06, 0x00, 0x20, 0x00, static_cast<Byte>(Type)};
    const Word crc = ModbusCRC16(frame.data(), static_cast<Integer>(frame.size()));
    char text[40];
    std::snprintf(text, sizeof text, "F7 06 00 20 00 %02X %02X %02X", Type, crc & 0xFF, crc >> 8);
    return text;
}

}  // namespace

TEST(CalibrationWindow, TheSensorsPageAsksToResetTheCoefficientsAndOutsideServiceModeStandsForTheDevicePage) {
    CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e", "--still"}, 4);
    b.c.app.AnswerNextBox(IDYES, CalibrationResetQuestion);  // the device page asked for: the sensors page
    b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);   // type 0 chosen: type 1
    // Starts as true so that the check after the menu click fails unless the callback has run by
    // then.
    bool waitVisible = true;
    // Once the reset's two writes are answered and the window is free again.
    WhenReady(b.w, [&] {
        b.sim.ReadWritten();
        return b.Frames().size() >= 2 && !WaitMsg_Form->Visible();
    }, [&] {
        EXPECT_EQ(b.w->Adjustment_PageControl->ActivePage(), b.w->SensAdj_TabSheet);
        waitVisible = WaitMsg_Form->Visible();
        // Index 0 does not stay selected: the handler moves both the selected type and the box to
        // 1. The change still asks the reset question, which is why a second answer was queued.
        b.w->SensorType_ComboBox->SetItemIndex(0);
        b.w->SensorType_ComboBoxChange(nullptr);
        EXPECT_EQ(b.w->SelectedSensorType, 1);
        EXPECT_EQ(b.w->SensorType_ComboBox->ItemIndex(), 1);
        b.c.app.SaveToPNG(b.w, SnapshotPath("CalibrationSensorsPage.png"));
        b.w->Close();
    });
    // The callback above has to be set up before this call, as the window is opened, used and
    // closed by the time the checks below run.
    b.c.main->DevAdj_MenuItemClick(nullptr);
    EXPECT_FALSE(waitVisible);
    EXPECT_TRUE(b.w->Enabled());
    ASSERT_EQ(b.c.app.Boxes().size(), 2u);
    const TRecordedBox& question = b.c.app.Boxes()[0];
    EXPECT_EQ(question.Text,
              "Чтобы верно выполнить\r\nИзменение поправочных коэффициентов\r\nнеобходимо сбросить текущие\r\n"
              "Поправочные коэффициенты\r\nСбросить для датчика\r\n\"ТС 50M W100 = 1,4260\"?");
    EXPECT_EQ(question.Caption, "Предупреждение");
    EXPECT_EQ(question.Flags, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    // Yes: the shift of type 1 becomes 0, then its slope 1.
    EXPECT_EQ(b.WaitForFrames(2), (std::vector<std::string>{CalibrationFloatWrite(256, 0.0f),
                                                             CalibrationFloatWrite(512, 1.0f)}));
    // Closing outside service mode hides the internal coefficients again.
    EXPECT_FALSE(b.c.Group(GroupInternalCoefficients).Visible);
}

TEST(CalibrationWindow, InServiceModeTheDevicePageWritesTheColdJunctionShiftAndTheTwoPointCharacteristics) {
    // H65520 at 1 makes the instrument report service mode. H48 is the old cold junction shift and
    // In8 the temperature measured there, so 25 typed later gives 25 - 24 + 0.5 = 1.5. In16 is the
    // reading that each characteristic point stores.
    CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.rs", "--still", "--pin", "H65520=1", "--pin",
                        "H48=0.5", "--pin", "In8=24", "--pin", "In16=2.5"},
                       0);
    TMain_Form* m = b.c.main;
    EXPECT_FALSE(b.w->DevAdj_TabSheet->Enabled());
    // Queued before the request is sent, because the notice of service mode comes up while the
    // timer handler is dealing with the reply.
    b.c.app.AnswerNextBox(IDOK, "Активирован сервисный режим");
    ASSERT_TRUE(m->QueueModbusRequest(m->CatalogueRows.ServiceMode.Slot, true, nullptr, 0, nullptr));
    // The timer is run by hand, so the request goes out at a known moment and is the first frame
    // of the expected list.
    m->Sender_TimerTimer(nullptr);
    m->Sender_TimerTimer(nullptr);  // the empty queue gives the commands back
    EXPECT_TRUE(m->ServiceMode);
    EXPECT_TRUE(b.w->DevAdj_TabSheet->Enabled());
    EXPECT_TRUE(b.w->DevAdj_TabSheet->TabVisible());

    // One button of the device page. The type is what register 32 is set to for the measurement,
    // measuredRegister receives the instrument's reading and trueRegister the value typed by the
    // user. In each row below trueRegister lies two registers, one float, under measuredRegister.
    struct Point {
        TButton* button;
        TVivIdovEdit* edit;
        Integer type, measuredRegister, trueRegister;
        const char* text;
    };
    const Point points[] = {
        {b.w->WriteRefResP1_Button, b.w->RES_VivIdovEdit, 0, 56, 54, "Значение в точке 1 успешно прописано"},
        {b.w->WriteRefResP2_Button, b.w->RES_VivIdovEdit, 0, 66, 64, "Значение в точке 2 успешно прописано"},
        {b.w->WriteADCx8P1_Button, b.w->ADCx8_VivIdovEdit, 15, 120, 118, "Значение в точке 1 успешно прописано"},
        {b.w->WriteADCx8P2_Button, b.w->ADCx8_VivIdovEdit, 15, 130, 128, "Значение в точке 2 успешно прописано"},
        {b.w->WriteADCx1P1_Button, b.w->ADCx1_VivIdovEdit, 16, 98, 96, "Значение в точке 1 успешно прописано"},
        {b.w->WriteADCx1P2_Button, b.w->ADCx1_VivIdovEdit, 16, 102, 100, "Значение в точке 2 успешно прописано"},
        {b.w->WriteADCx1P3_Button, b.w->ADCx1_VivIdovEdit, 16, 116, 114, "Значение в точке 3 успешно прописано"},
    };
    std::vector<String> texts;
    String temperatureText;
    b.Open(m->DevAdj_MenuItem, [&] {
        EXPECT_EQ(b.w->Adjustment_PageControl->ActivePage(), b.w->DevAdj_TabSheet);
        b.c.app.SaveToPNG(b.w, SnapshotPath("CalibrationDevicePage.png"));
        b.Retype(b.w->Analog1_VivIdovEdit, 25.0);
        b.c.app.Click(b.w->WriteAnalog1Shift_Button);
        temperatureText = WaitMsg_Form->Msg_Label->Caption();
        b.c.app.Click(WaitMsg_Form->Ok_Button);
        for (const Point& p : points) {
            b.Retype(p.edit, 3.0);
            b.c.app.Click(p.button);
            texts.push_back(WaitMsg_Form->Msg_Label->Caption());
            b.c.app.Click(WaitMsg_Form->Ok_Button);
        }
    });
    EXPECT_EQ(temperatureText, "Значение температуры успешно прописано");
    // The first frame is the service mode read sent before the window opened. The other three are
    // the cold junction: old shift, measured temperature, new shift 1.5 (3F C0 00 00). This
    // procedure does not touch the sensor type.
    std::vector<std::string> expected{"F7 03 FF F0 00 01 A0 BB", "F7 03 00 30 00 02 D0 92", "F7 04 00 08 00 02 E4 9F",
                                      "F7 10 00 30 00 02 04 3F C0 00 00 E1 18"};
    for (size_t i = 0; i < std::size(points); ++i) {
        const Point& p = points[i];
        // at() throws if the callback pushed fewer texts than there are points, where plain
        // indexing would read past the end.
        EXPECT_EQ(texts.at(i), p.text);
        // CalibrationMeasureFrames does not fit here, since in service mode the first write puts 1
        // and not 0 in register 65520. After the type is restored to 14, the measured 2.5 is
        // written before the typed 3.0. That makes eight frames a point.
        expected.insert(expected.end(), {"F7 06 FF F0 00 01 6C BB", "F7 03 00 20 00 01 91 56",
                                         CalibrationTypeWrite(p.type), "F7 04 00 00 00 02 65 5D",
                                         "F7 04 00 10 00 02 64 98", CalibrationTypeWrite(14),
                                         CalibrationFloatWrite(p.measuredRegister, 2.5f),
                                         CalibrationFloatWrite(p.trueRegister, 3.0f)});
    }
    EXPECT_EQ(b.WaitForFrames(expected.size()), expected);
    EXPECT_TRUE(b.c.Group(GroupInternalCoefficients).Visible);  // service mode keeps it

    // The device page's tab belongs to the КВР-01 models.
    m->ModelIndex = ModelZuvE;
    // Service mode is still on at this point, so it is the model alone that hides the tab.
    m->EnableDeviceCalibrationPage();
    EXPECT_FALSE(b.w->DevAdj_TabSheet->TabVisible());
}

TEST(CalibrationWindow, AFailedRequestShowsOneErrorBoxAndGivesTheWindowBack) {
    CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e", "--still", "--fault", "no-reply@2"}, 4);
    TMain_Form* m = b.c.main;
    // Set by hand so that opening the window has polling to stop. The callback reads it once the
    // window is up.
    m->PollingActive = true;
    b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);
    // One error answer is queued, and the count of two boxes below shows that the failure was
    // reported once and not again by each caller on the way out.
    b.c.app.AnswerNextBox(IDOK, "Ошибка при работе");
    bool pollingAtOpen = true;
    b.Open(m->SensAdj_MenuItem, [&] {
        pollingAtOpen = m->PollingActive;
        b.c.app.Click(b.w->ReadSignal1_Button);
        EXPECT_TRUE(b.w->Enabled());
        EXPECT_FALSE(WaitMsg_Form->Visible());
    });
    EXPECT_FALSE(pollingAtOpen);
    ASSERT_EQ(b.c.app.Boxes().size(), 2u);
    const TRecordedBox& box = b.c.app.Boxes()[1];
    EXPECT_EQ(box.Text, "Ошибка при работе с устройством:\n\rModbus over TCP/IP: Таймаут данных");
    EXPECT_EQ(box.Caption, "Ошибка");
    EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONERROR));
    // The first request (service mode) was answered; the sensor type read got none.
    EXPECT_EQ(b.WaitForFrames(2).size(), 2u);
}

TEST(CalibrationWindow, TypingTheSeparatorKeyLeavesTheWholeNumberAndTheSeparatorAndChangesRoundToFiveDecimals) {
    CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e", "--still"}, 4);
    b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);
    String typed, rounded;
    int caret = 0;
    b.Open(b.c.main->SensAdj_MenuItem, [&] {
        TVivIdovEdit* edit = b.w->Signal1_VivIdovEdit;
        b.c.app.Focus(edit);
        // With the old text selected, the typed digits replace it and do not join it.
        edit->SelectAll();
        b.c.app.TypeText("12");
        b.c.app.KeyPress(VK_OEM_COMMA);
        typed = edit->Text();
        // A caret of 3 stands right after the separator in "12,", so the decimals can be typed
        // straight on.
        caret = edit->SelStart();
        edit->SetText("5");  // the first change after a key is taken as typed
        // The seventh significant digit is the sixth decimal, 7, so rounding to five decimals
        // raises the last 6: 1,234567 becomes 1,23457.
        edit->SetText("1,234567");
        rounded = edit->Text();
    });
    EXPECT_EQ(typed, "12,");
    EXPECT_EQ(caret, 3);
    EXPECT_EQ(rounded, "1,23457");
    EXPECT_EQ(b.w->Signal1_VivIdovEdit->Hint(), b.c.main->FloatHint);
}

// The separator key pressed in one field and released in another (the focus moved while
// it was held) leaves the other field as it was.
TEST(CalibrationWindow, TheSeparatorKeyActsOnlyInTheFieldItWasPressedIn) {
    CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e", "--still"}, 4);
    b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);
    String other;
    b.Open(b.c.main->SensAdj_MenuItem, [&] {
        b.w->Signal2_VivIdovEdit->SetText("7,25");
        b.c.app.Focus(b.w->Signal1_VivIdovEdit);
        b.c.app.KeyDown(VK_OEM_COMMA);
        // The focus moves between press and release, so the second field gets a key-up for a press
        // it never saw.
        b.c.app.Focus(b.w->Signal2_VivIdovEdit);
        b.c.app.KeyUp(VK_OEM_COMMA);
        other = b.w->Signal2_VivIdovEdit->Text();
    });
    EXPECT_EQ(other, "7,25");
}

// An error inside a procedure (here in its wait for the instrument to settle on the
// sensor type) does not leave the window held: the error box comes, and the window takes
// input again and the wait box goes, as after a failed request.
TEST(CalibrationWindow, AnErrorInsideAProcedureGivesTheWindowBack) {
    CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e", "--still"}, 4);
    b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);
    b.c.app.AnswerNextBox(IDOK, "Сбой ожидания");
    b.clock.OnSleep = [](std::uint32_t Ms) {
        // Just the wait of 5000 ms throws. Other sleeps pass, so the error comes in the middle of
        // the procedure and not while the window opens.
        if (Ms == 5000) throw Exception("Сбой ожидания");
    };
    bool enabled = false, waitVisible = true;
    b.Open(b.c.main->SensAdj_MenuItem, [&] {
        b.c.app.Click(b.w->ReadSignal1_Button);
        enabled = b.w->Enabled();
        waitVisible = WaitMsg_Form->Visible();
    });
    b.clock.OnSleep = nullptr;
    ASSERT_EQ(b.c.app.Boxes().size(), 2u);
    // The full stop is not in the exception's message; it is added when the error is shown.
    EXPECT_EQ(b.c.app.Boxes()[1].Text, "Сбой ожидания.");
    EXPECT_TRUE(enabled) << "the window is still held by the procedure the error ended";
    EXPECT_FALSE(waitVisible);
}

// An error as the wait box comes up, before the procedure holds the window (here the
// display's flush failing), gives the window back all the same.
TEST(CalibrationWindow, AnErrorAsTheWaitBoxComesUpGivesTheWindowBack) {
    CalibrationBench b({"--tcp", "127.0.0.1:0", "--instrument", "kvr-01.e", "--still"}, 4);
    b.c.app.AnswerNextBox(IDNO, CalibrationResetQuestion);
    b.c.app.AnswerNextBox(IDOK, "Сбой экрана");
    // Fails once, the first time the window is held with the wait box up.
    struct FailingFlush : TDisplayBackend {
        bool Failed = false;
        void Flush() override {
            // A disabled calibration window together with a visible wait box marks the moment
            // wanted; flushes at other times pass.
            if (Failed || Adjustment_Form->Enabled() || !WaitMsg_Form->Visible()) return;
            // Set before the throw, so the flushes that follow, with the error box and the return
            // of the window, do not fail again.
            Failed = true;
            throw Exception("Сбой экрана");
        }
        int ShowMessageBox(const TMessageBoxRequest&) override { return IDOK; }
    };
    FailingFlush display;
    bool enabled = false, waitVisible = true;
    b.Open(b.c.main->SensAdj_MenuItem, [&] {
        // Installed just around the click, so opening the page is not affected. The scope exit
        // takes the display away even if something throws, and so before the local object it
        // points to is destroyed.
        SetDisplayBackend(&display);
        TScopeExit noDisplay([] { SetDisplayBackend(nullptr); });
        b.c.app.Click(b.w->ReadSignal1_Button);
        enabled = b.w->Enabled();
        waitVisible = WaitMsg_Form->Visible();
    });
    // Proves that the flush did fail while the window was held. Without it the checks below could
    // pass on a run in which nothing went wrong.
    ASSERT_TRUE(display.Failed);
    ASSERT_EQ(b.c.app.Boxes().size(), 2u);
    EXPECT_EQ(b.c.app.Boxes()[1].Text, "Сбой экрана.");
    EXPECT_TRUE(enabled) << "the window was left disabled";
    EXPECT_FALSE(waitVisible);
}
