// The calibration window's transmitter page against a simulated ЗУВ-03.RS: the frames of
// the point writes and of the reset on the user's and on the internal characteristic,
// entering the coefficient access with a password, and the access log read over the
// serial line.
#include <string>
#include <vector>

#include "app/WaitMsg.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVListBox.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/VirtualKeys.h"
#include "tests/app/CalibrationFixture.h"
#include "tests/support/Snapshots.h"
#include "tests/support/VerticalBar.h"

namespace {

constexpr Integer TransmitterModel = 1;  // ЗУВ-03.RS

std::vector<std::string> TransmitterArgs(std::vector<std::string> Extra) {
    // Port 0 lets the system pick a free port; the bench asks the simulator for it with TcpPort()
    // and writes it into the settings.
    std::vector<std::string> args{"--tcp", "127.0.0.1:0", "--instrument", "zuv-03.rs", "--still"};
    args.insert(args.end(), Extra.begin(), Extra.end());
    return args;
}

// Service mode as the grid enters it: the instrument (pinned to 1) is read.
void EnterTransmitterServiceMode(CalibrationBench& B) {
    TMain_Form* m = B.c.main;
    // The answer is set up before the timer is ticked, because the box opens inside one of the
    // ticks below.
    B.c.app.AnswerNextBox(IDOK, "Активирован сервисный режим");
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would run
    // on without service mode.
    ASSERT_TRUE(m->QueueModbusRequest(m->CatalogueRows.ServiceMode.Slot, true, nullptr, 0, nullptr));
    m->Sender_TimerTimer(nullptr);
    m->Sender_TimerTimer(nullptr);
    ASSERT_TRUE(m->ServiceMode);
}

// A read of one holding register at 0xFFF0, which is 65520, the register the service cases pin to
// 1. It is the first frame in their logs, as the mode is entered before the window opens.
const std::string ServiceModeRead = "F7 03 FF F0 00 01 A0 BB";

}  // namespace

// Reads both quantities with their buttons, then writes the four points one by one and compares
// the instrument's whole frame log. The literal frames below check the frame helpers first, since
// the expected log is built with those same helpers.
TEST(CalibrationTransmitter, EachPointWritesTheRawReadingAsItsMeasuredValueThenTheTrueValue) {
    // The frames of the temperature's first point as the instrument must get them.
    EXPECT_EQ(CalibrationRead(4, 24, 2), "F7 04 00 18 00 02 E5 5A");
    // Register 84 is 0x0054, and 21.7 as a single has the bits 41 AD 99 9A, sent with the high
    // byte first.
    EXPECT_EQ(CalibrationFloatWrite(84, 21.7f), "F7 10 00 54 00 02 04 41 AD 99 9A 85 0D");
    EXPECT_EQ(CalibrationFloatWrite(82, 22.0f), "F7 10 00 52 00 02 04 41 B0 00 00 7F 1A");
    // The rows stand in the order of the points table further down: humidity points 1 and 2, then
    // temperature points 1 and 2. For temperature point 1 on the user's characteristic, the third
    // row, the raw reading goes to register 84 and the true value to 82.
    const struct {
        bool service;
        Integer rows[4][2];  // measured, true register of each point
    } cases[] = {
        {false, {{70, 68}, {80, 72}, {84, 82}, {88, 86}}},
        {true, {{76, 74}, {90, 78}, {94, 92}, {106, 104}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.service);
        // Input registers 18 and 24 hold the humidity and the temperature; pinning them makes the
        // raw value of every later read known in advance.
        std::vector<std::string> pins{"--pin", "In18=44.5", "--pin", "In24=21.7"};
        if (k.service) pins.insert(pins.end(), {"--pin", "H65520=1"});
        CalibrationBench b(TransmitterArgs(pins), TransmitterModel);
        TMain_Form* m = b.c.main;
        if (k.service) EnterTransmitterServiceMode(b);
        // Built inside the loop because it takes its controls from this bench's window. The member
        // raw is the input register read again before the write, and rawValue is what the pin
        // makes it return.
        const struct {
            TButton* button;
            TVivIdovEdit* edit;
            double trueValue;
            Integer raw;
            Single rawValue;
            const char* text;
        } points[] = {
            {b.w->SHTRHP1_Button, b.w->SHTRH_VivIdovEdit, 20.0, 18, 44.5f, "Значение в точке 1 успешно прописано"},
            {b.w->SHTRHP2_Button, b.w->SHTRH_VivIdovEdit, 80.0, 18, 44.5f, "Значение в точке 2 успешно прописано"},
            {b.w->SHTTCP1_Button, b.w->SHTTC_VivIdovEdit, 22.0, 24, 21.7f, "Значение в точке 1 успешно прописано"},
            {b.w->SHTTCP2_Button, b.w->SHTTC_VivIdovEdit, 100.0, 24, 21.7f, "Значение в точке 2 успешно прописано"},
        };
        // Both flags start at the opposite of what is expected, so the checks fail if the callback
        // below never runs.
        bool labelShown = !k.service, busyAfterRead = true;
        double humidity = 0, temperature = 0;
        std::vector<String> texts;
        b.Open(m->ZUVAdj_MenuItem, [&] {
            EXPECT_EQ(b.w->Adjustment_PageControl->ActivePage(), b.w->ZUVAdj_TabSheet);
            labelShown = b.w->SHTInt_Label->Visible();
            if (k.service) b.c.app.SaveToPNG(b.w, SnapshotPath("CalibrationTransmitterServicePage.png"));
            b.c.app.Click(b.w->SHTRHRead_Button);
            humidity = b.w->SHTRH_VivIdovEdit->GetFloatValue();
            b.c.app.Click(b.w->SHTTCRead_Button);
            temperature = b.w->SHTTC_VivIdovEdit->GetFloatValue();
            // Taken before the first point is written: unlike a write, a plain reading shows no
            // result that has to be confirmed.
            busyAfterRead = WaitMsg_Form->Visible() || !b.w->Enabled();
            for (const auto& p : points) {
                b.Retype(p.edit, p.trueValue);
                b.c.app.Click(p.button);
                // The result text is read while the wait box still shows it. The click on OK then
                // gives the window back, which the next point's button needs.
                texts.push_back(WaitMsg_Form->Msg_Label->Caption());
                EXPECT_TRUE(WaitMsg_Form->Ok_Button->Visible());
                b.c.app.Click(WaitMsg_Form->Ok_Button);
            }
        });
        EXPECT_EQ(labelShown, k.service);
        EXPECT_FALSE(busyAfterRead);  // a reading gives the window back at once
        EXPECT_DOUBLE_EQ(humidity, 44.5);
        // The single 21.7f widened to double is about 21.7000008, which this comparison would
        // reject, so the field must give the decimal value 21.7 itself.
        EXPECT_DOUBLE_EQ(temperature, 21.7);
        // Two readings and three frames for each of the four points make 14 frames, or 15 with the
        // service mode read in front.
        std::vector<std::string> expected;
        if (k.service) expected.push_back(ServiceModeRead);
        expected.push_back(CalibrationRead(4, 18, 2));
        expected.push_back(CalibrationRead(4, 24, 2));
        for (size_t i = 0; i < std::size(points); ++i) {
            // at() throws if the callback collected fewer texts than there are points, where []
            // would read past the end.
            EXPECT_EQ(texts.at(i), points[i].text);
            // The field holds the typed true value by now, so the raw reading has to come from a
            // fresh read: for humidity point 1 the log shows a read of 18, then 44.5 to register
            // 70 and 20.0 to register 68.
            expected.push_back(CalibrationRead(4, points[i].raw, 2));
            expected.push_back(CalibrationFloatWrite(k.rows[i][0], points[i].rawValue));
            expected.push_back(CalibrationFloatWrite(k.rows[i][1], static_cast<Single>(points[i].trueValue)));
        }
        // The log can lag behind the window, so the frames are waited for. Comparing the whole
        // list also catches a surplus or misplaced frame.
        EXPECT_EQ(b.WaitForFrames(expected.size()), expected);
        EXPECT_EQ(b.sim.CountLines("exception"), 0u);
    }
}

// The queue empties between the requests of a point's write and again under its result:
// the engine, idle then, leaves the window disabled until the user's OK, so that no other
// procedure starts inside this one and the window is not closed under its result.
TEST(CalibrationTransmitter, APointsWriteHoldsTheWindowThroughTheEnginesIdleTicksUntilTheResultsOk) {
    CalibrationBench b(TransmitterArgs({"--pin", "In18=44.5"}), TransmitterModel);
    TMain_Form* m = b.c.main;
    int idleTicks = 0, enabledTicks = 0;
    bool heldAtResult = false, enabledAfterOk = false;
    b.Open(m->ZUVAdj_MenuItem, [&] {
        // The engine's own handler is wrapped, not replaced: each tick first does its normal work,
        // and the state it leaves behind is sampled afterwards.
        const TNotifyEvent dispatch = m->Sender_Timer->OnTimer;
        m->Sender_Timer->OnTimer = [&](TObject* Sender) {
            dispatch(Sender);
            // Ticks outside the procedure prove nothing about it, so only those under the wait box
            // are counted.
            if (!WaitMsg_Form->Visible()) return;
            idleTicks += m->Adj_MenuItem->Enabled() ? 1 : 0;  // the engine gave its commands back
            enabledTicks += b.w->Enabled() ? 1 : 0;
        };
        b.Retype(b.w->SHTRH_VivIdovEdit, 20.0);
        b.c.app.Click(b.w->SHTRHP1_Button);
        // Messages are pumped until the engine has gone idle under the result. The limit on turns
        // makes an engine that never goes idle fail the checks below instead of hanging the test.
        for (int turn = 0; turn < 100000 && !m->Adj_MenuItem->Enabled(); ++turn) b.c.app.App().HandleMessage();
        // Sampled before OK is clicked: the result must be up and the window still disabled
        // although the engine is idle.
        heldAtResult = WaitMsg_Form->Ok_Button->Visible() && !b.w->Enabled();
        b.c.app.Click(WaitMsg_Form->Ok_Button);
        enabledAfterOk = b.w->Enabled() && !WaitMsg_Form->Visible();
        // The wrapper holds dispatch by reference, and dispatch ends with this callback, so the
        // original handler must be back before a later tick could call the wrapper.
        m->Sender_Timer->OnTimer = dispatch;
    });
    // Without at least one idle tick the zero expected next would be met without testing anything.
    EXPECT_GT(idleTicks, 0) << "the engine went idle while the procedure ran";
    EXPECT_EQ(enabledTicks, 0) << "the window took input while the wait box stood over it";
    EXPECT_TRUE(heldAtResult);
    EXPECT_TRUE(enabledAfterOk);
}

// Clicks the reset on both characteristics and once with an instrument that leaves the third
// request unanswered. It checks the frames, the closing box and that the window is usable again
// after success and failure alike.
TEST(CalibrationTransmitter, TheResetWritesBothRowsOfEachPointAndStopsAtTheFirstFailure) {
    const struct {
        bool service;
        const char* fault;     // "" none
        Integer rows[4][2];    // measured, true register of each point
        const char* success;   // nullptr: the error box instead
    } cases[] = {
        {false, "", {{70, 68}, {80, 72}, {84, 82}, {88, 86}}, " Поправочные коэффициенты успешно сброшены. "},
        {true, "", {{76, 74}, {90, 78}, {94, 92}, {106, 104}},
         " Поправочные коэффициенты (сервисный режим) успешно сброшены. "},
        {false, "no-reply@3", {{70, 68}, {80, 72}, {84, 82}, {88, 86}}, nullptr},
    };
    // Each point gets the same number as its measured and its true value, 0 for the first point
    // and 100 for the second, so a reset characteristic maps a reading onto itself.
    const Single values[4] = {0, 100, 0, 100};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.fault) + (k.service ? " service" : ""));
        std::vector<std::string> extra;
        if (k.service) extra.insert(extra.end(), {"--pin", "H65520=1"});
        if (*k.fault != 0) extra.insert(extra.end(), {"--fault", k.fault});
        CalibrationBench b(TransmitterArgs(extra), TransmitterModel);
        // Comes before the next answer is set up: the service mode has a box of its own, which
        // would otherwise meet the answer meant for the reset.
        if (k.service) EnterTransmitterServiceMode(b);
        if (k.success != nullptr) b.c.app.AnswerNextBox(IDOK, k.success);
        else b.c.app.AnswerNextBox(IDOK, "Ошибка при работе с устройством");
        // Starting values that the checks reject, should the callback not run.
        bool waitVisible = true, enabled = false;
        b.Open(b.c.main->ZUVAdj_MenuItem, [&] {
            b.c.app.Click(b.w->ResetAdjCoefs_Button);
            waitVisible = WaitMsg_Form->Visible();
            enabled = b.w->Enabled();
        });
        EXPECT_FALSE(waitVisible);
        EXPECT_TRUE(enabled);
        std::vector<std::string> expected;
        if (k.service) expected.push_back(ServiceModeRead);
        // Eight writes in all, the measured register before the true one: on the user's
        // characteristic 0 goes to 70 and 68, then 100 to 80 and 72, and so on.
        for (size_t i = 0; i < 4; ++i) {
            expected.push_back(CalibrationFloatWrite(k.rows[i][0], values[i]));
            expected.push_back(CalibrationFloatWrite(k.rows[i][1], values[i]));
        }
        // What remains is 0 to register 70, 0 to 68 and 100 to 80. The write to register 72 must
        // not follow, nor a second sending of the unanswered frame.
        if (k.success == nullptr) expected.resize(3);  // the third write got no answer
        EXPECT_EQ(b.WaitForFrames(expected.size()), expected);
        // The service case has two boxes, the one for entering the mode and the reset's own, which
        // is why the last one is examined.
        ASSERT_EQ(b.c.app.Boxes().size(), k.service ? 2u : 1u);
        const TRecordedBox& box = b.c.app.Boxes().back();
        if (k.success != nullptr) {
            EXPECT_EQ(box.Text, k.success);
            EXPECT_EQ(box.Caption, CalibrationCaption);
            EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONINFORMATION));
        } else {
            EXPECT_EQ(box.Text, "Ошибка при работе с устройством:\n\rModbus over TCP/IP: Таймаут данных");
            EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONERROR));
        }
    }
}

// Types a password, enters it by button or by Enter, and expects four frames: password, time, mode
// and a read of the mode. A wrong password goes the same way as a right one; what the instrument
// returns for the mode decides which box appears.
TEST(CalibrationTransmitter, EnteringTheAccessModeWritesThePasswordTheTimeAndTheModeAndTheInstrumentDecides) {
    const struct {
        const char* typed;  // the seventh character is cut as it is typed
        bool byEnter;
        // The characters go in pairs with the second one in the high byte: "Kx" is sent as 78 4B,
        // "9!" as 21 39 and "zq" as 71 7A. Six characters fill the three registers from 0x0405.
        const char* passwordWrite;
        Byte readBack;
        const char* box;
        UINT icon;
    } cases[] = {
        {"Kx9!zqW", false, "F7 10 04 05 00 03 06 78 4B 21 39 71 7A 7B 63", 1,
         " Пароль верен! Доступ к поправочным коэффициентам открыт. ", MB_ICONINFORMATION},
        {"Kx9!zz", true, nullptr, 0, " Ошибка доступа. Неверный пароль. ", MB_ICONEXCLAMATION},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        // The pin fixes the password at register 1025, which the first case matches once its
        // seventh character is cut and the second case misses in its last character.
        CalibrationBench b(TransmitterArgs({"--pin", "H1025=Kx9!zq"}), TransmitterModel);
        // The clock stands half a second past the whole second, given as a fraction of a day. A
        // small rounding error in the floating-point date thus cannot turn the time sent into the
        // second before.
        b.clock.FixedNow = UnixSecondsToDateTime(1700000000) + 0.5 / 86400;
        ASSERT_EQ(DateTimeToUnixSeconds(Now()), 1700000000);
        b.c.app.AnswerNextBox(IDOK, k.box);
        String field;
        b.Open(b.c.main->ZUVAdj_MenuItem, [&] {
            TZEVEdit* edit = b.w->AdjAccessPassword_ZEVEdit;
            b.c.app.Focus(edit);
            b.c.app.TypeText(String(k.typed));
            // Taken before the password is entered, so it shows what the typing alone left in the
            // field.
            field = edit->GetText();
            if (k.byEnter) b.c.app.KeyPress(VK_RETURN);
            else b.c.app.Click(b.w->AdjAccessLogEnter_Button);
        });
        EXPECT_EQ(field, String(k.typed).substr(0, 6));
        const std::vector<std::string> frames = b.WaitForFrames(4);
        ASSERT_EQ(frames.size(), 4u);
        if (k.passwordWrite != nullptr) {
            EXPECT_EQ(frames[0], k.passwordWrite);
        }
        // The time goes to the two registers from 0x0409 with the high word first: 0x6553F100 is
        // 1700000000, the second the clock was fixed at.
        EXPECT_EQ(frames[1], "F7 10 04 09 00 02 04 65 53 F1 00 B7 C3");
        // Mode 1 is written to register 0x0400 and the same register is then read. In the second
        // case it reads back 0 in spite of the write, which is how the refusal is noticed.
        EXPECT_EQ(frames[2], "F7 06 04 00 00 01 5D AC");
        EXPECT_EQ(frames[3], "F7 03 04 00 00 01 91 AC");
        EXPECT_EQ(b.c.main->ParameterSlots[b.c.main->CatalogueRows.CoefficientAccess.Slot].Int->Value, k.readBack);
        ASSERT_EQ(b.c.app.Boxes().size(), 1u);
        const TRecordedBox& box = b.c.app.Boxes()[0];
        EXPECT_EQ(box.Caption, CalibrationCaption);
        EXPECT_EQ(box.Icon(), k.icon);
        // The entry password row keeps what was entered; the page shows it next time.
        EXPECT_EQ(b.w->EnteredAccessPassword(), field);
    }
}

// Enter in the password field enters once. The box that answers is closed with Enter, and
// the release of that Enter, which comes to the field, enters nothing again: no second
// password, time and mode, no second box.
TEST(CalibrationTransmitter, TheEnterThatClosesThePasswordsAnswerEntersNothingAgain) {
    // Run with a right and a wrong password, as each is answered by a different box and neither
    // may lead to a second entry.
    for (const char* typed : {"Kx9!zq", "Kx9!zz"}) {
        SCOPED_TRACE(typed);
        CalibrationBench b(TransmitterArgs({"--pin", "H1025=Kx9!zq"}), TransmitterModel);
        const bool right = std::string(typed) == "Kx9!zq";
        // The box is closed by the key itself, so the key's release is still to come when the box
        // is gone.
        b.c.app.AnswerNextBoxByKey(VK_RETURN, IDOK, right ? "Пароль верен!" : "Неверный пароль");
        size_t sentByThePress = 0;
        b.Open(b.c.main->ZUVAdj_MenuItem, [&] {
            b.c.app.Focus(b.w->AdjAccessPassword_ZEVEdit);
            b.c.app.TypeText(String(typed));
            b.c.app.KeyPress(VK_RETURN);
            // Counted before the release is delivered, so that the later counts show whether the
            // release sent anything.
            sentByThePress = b.WaitForFrames(4).size();
            b.c.app.KeyUp(VK_RETURN);  // the Enter that closed the box
        });
        EXPECT_EQ(sentByThePress, 4u);
        EXPECT_EQ(b.c.app.Boxes().size(), 1u);
        // Still the four frames of the single entry, counted after the window has closed.
        EXPECT_EQ(b.Frames().size(), 4u);
    }
}

namespace {

// The 20 access times the instrument is pinned to: position i at 1,600,000,000 + i hours.
Integer PinnedAccessTime(Integer Position) { return 1600000000 + 3600 * Position; }

// Pins the whole log block: the count of accesses at 1034, the position of the newest at 1035 and
// the times from 1036 on. No TCP option is given, as the bench runs this instrument on its serial
// line.
std::vector<std::string> AccessLogArgs(Integer Count, Integer Index, const char* Fault) {
    std::vector<std::string> args{"--instrument", "zuv-03.rs", "--still", "--pin", "In1034=" + std::to_string(Count),
                                  "--pin", "In1035=" + std::to_string(Index)};
    // Each time takes two registers, so position 0 lies at 1036 and position 19 at 1074.
    for (Integer i = 0; i < AccessLogSize; ++i)
        args.insert(args.end(), {"--pin", "In" + std::to_string(1036 + 2 * i) + "=" + std::to_string(PinnedAccessTime(i))});
    if (*Fault != 0) args.insert(args.end(), {"--fault", Fault});
    return args;
}

// Joins the number and the time of each line, so that a whole list compares as plain strings.
std::vector<std::string> AccessLogRows(TZEVListBox* List) {
    std::vector<std::string> rows;
    for (int i = 0; i < List->GetCount(); ++i) rows.push_back(List->ItemPart(i, 0) + " " + List->ItemPart(i, 1));
    return rows;
}

}  // namespace

// Refreshes the log over the serial line for a part-filled, an overfull, an empty and two faulty
// logs. It checks the single block request, the polling delay used for it, the listed rows and
// what is kept of a log listed earlier.
TEST(CalibrationTransmitter, TheAccessLogIsReadAsOneBlockOnTheSlowPollAndListedNewestFirst) {
    const struct {
        Integer count, index;
        const char* fault;
        // The list starts at the index and steps down, going from 0 round to 19: with 7 accesses
        // and index 5 it is 5 to 0 and then 19. With 25 accesses only the 20 stored positions can
        // be listed. The value -1 is no position but marks the case where the earlier log is
        // listed again.
        std::vector<Integer> positions;  // listed rows, newest first; empty: the list stays
        const char* box;                 // nullptr: none
    } cases[] = {
        {7, 5, "", {5, 4, 3, 2, 1, 0, 19}, nullptr},
        {25, 3, "", {3, 2, 1, 0, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4}, nullptr},
        {0, 0, "", {}, "Устройство не юстировано!"},
        {7, 20, "", {}, "Ошибка при работе с устройством:\n\rОшибка Modbus: Неверное содержимое ответа"},
        // Another length: the request is done and the earlier log is listed again.
        {7, 5, "short=4", {-1}, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.count) + " " + std::to_string(k.index) + " " + k.fault);
        CalibrationBench b(AccessLogArgs(k.count, k.index, k.fault), TransmitterModel, true);
        TMain_Form* m = b.c.main;
        TAdjustment_Form* w = b.w;
        // A log listed before.
        w->AccessCount = 1;
        w->AccessIndex = 0;
        w->AccessTimes.fill(1500000000);
        // The text "earlier" is no date, so a list left alone can be told from one filled again
        // out of AccessTimes, which would show a date in its place.
        w->AdjAccessLog_ZEVListBox->AddLine({"1", "earlier"});
        if (k.box != nullptr) b.c.app.AnswerNextBox(IDOK, k.box);
        const Integer countRow = *m->ParameterSlots[m->CatalogueRows.CoefficientAccess.Slot + 4].RowField();
        Integer logDelay = 0, nextDelay = 0;
        std::vector<std::string> rows;
        b.Open(m->ZUVAdj_MenuItem, [&] {
            b.c.app.Click(w->AdjAccessLogRefresh_Button);
            // Read straight after the click, because the next request sets the delay anew. The
            // reading further down shows that the slow delay of 500 does not outlast the log's
            // request.
            logDelay = m->Main_SerialPortDriver->ComPortPollingDelay();
            rows = AccessLogRows(w->AdjAccessLog_ZEVListBox);
            // A full log is longer than its list: the bar reaches the rest.
            if (k.positions.size() == static_cast<size_t>(AccessLogSize)) {
                TZEVMyListBox* list = w->AdjAccessLog_ZEVListBox->ListBox();
                EXPECT_TRUE(VerticalBarWorks(b.c.app, list->Handle(), [&] { return list->TopIndex(); }));
            }
            if (k.count == 7 && k.index == 5 && *k.fault == 0)
                b.c.app.SaveToPNG(w, SnapshotPath("CalibrationTransmitterPage.png"));
            b.c.app.Click(w->SHTRHRead_Button);
            nextDelay = m->Main_SerialPortDriver->ComPortPollingDelay();
        });
        EXPECT_EQ(logDelay, 500);
        EXPECT_EQ(nextDelay, 330);
        // The wait must be over after the faulty answers too, not only after a log that could be
        // listed.
        EXPECT_FALSE(w->AccessLogWait);
        EXPECT_EQ(b.c.grid->Cells(6, countRow), "");
        // One request fetches everything: 0x040A is 1034, and 0x2A is 42 registers, two for count
        // and index plus two for each of 20 times.
        EXPECT_EQ(b.WaitForFrames(2),
                  (std::vector<std::string>{"F7 04 04 0A 00 2A 44 71", CalibrationRead(4, 18, 2)}));
        // Rows are numbered down from the count: with 25 accesses the first row is 25 with the
        // time of position 3, and the twentieth is 6 with that of position 4.
        std::vector<std::string> expected;
        for (size_t i = 0; i < k.positions.size(); ++i)
            expected.push_back(std::to_string(k.count - static_cast<Integer>(i)) + " " +
                               DateTimeToStr(UnixSecondsToDateTime(PinnedAccessTime(k.positions[i]))));
        if (k.positions.empty()) expected = {"1 earlier"};
        if (k.positions == std::vector<Integer>{-1}) expected = {"1 " + DateTimeToStr(UnixSecondsToDateTime(1500000000))};
        EXPECT_EQ(rows, expected);
        if (k.box != nullptr) {
            ASSERT_EQ(b.c.app.Boxes().size(), 1u);
            EXPECT_EQ(b.c.app.Boxes()[0].Text, k.box);
        } else {
            EXPECT_TRUE(b.c.app.Boxes().empty());
        }
        if (k.count == 0 || k.index > 19 || *k.fault != 0) {
            // A log that is not one, or none at all, leaves the earlier one as it was.
            EXPECT_EQ(w->AccessCount, k.count == 0 ? 0 : 1);
            // A count of 0 is taken over into AccessCount although the list on screen stays, so
            // the kept times are checked only for the two faulty answers.
            if (k.count != 0) {
                EXPECT_EQ(w->AccessTimes[0], 1500000000);
            }
        }
    }
}

// Prepares a closed access group with a password in its grid row, opens the page, and checks that
// both groups are opened, the password is carried into the masked field and nothing is sent to the
// instrument.
TEST(CalibrationTransmitter, ThePageOpensItsGroupsAndShowsTheLastEnteredPassword) {
    CalibrationBench b(TransmitterArgs({}), TransmitterModel);
    TMain_Form* m = b.c.main;
    // The password entered last in the grid, its group closed again since.
    const Integer access = m->CatalogueGroups[GroupCoefficientAccess];
    // After the call with true the group's Open is false, so here false is the opening call and
    // true the closing one. The cell is written in between, while the group is open.
    m->SetParameterGroupExpanded(access, false);
    b.c.grid->SetCells(3, *m->ParameterSlots[m->CatalogueRows.CoefficientAccess.Slot + 2].RowField(), "ab12");
    m->SetParameterGroupExpanded(access, true);
    ASSERT_FALSE(b.c.Group(GroupCoefficientAccess).Open);
    // Each flag starts at the value the checks reject, so a callback that does not run cannot
    // pass.
    bool coefficientsOpen = false, accessOpen = false, internalVisible = true;
    String field;
    b.Open(m->ZUVAdj_MenuItem, [&] {
        coefficientsOpen = b.c.Group(GroupCoefficients).Open;
        accessOpen = b.c.Group(GroupCoefficientAccess).Open;
        internalVisible = b.c.Group(GroupInternalCoefficients).Visible;
        field = b.w->AdjAccessPassword_ZEVEdit->GetText();
    });
    EXPECT_TRUE(coefficientsOpen);
    EXPECT_TRUE(accessOpen);
    // The bench has not entered service mode, so the group of internal coefficients must stay
    // hidden while the user's is opened.
    EXPECT_FALSE(internalVisible);
    EXPECT_EQ(field, "ab12");
    EXPECT_EQ(b.w->ZUVAdj_TabSheet->Caption(), "ЗУВ-03 / Ярен-М");
    EXPECT_EQ(b.w->Label8->Caption(), "Характеристика ЗУВ-03/Ярен-М");
    EXPECT_EQ(b.w->AdjAccessPassword_ZEVEdit->PasswordChar(), '*');
    // Opening the page and its groups is purely local: requests start only with the buttons or
    // with Enter in the password field.
    EXPECT_TRUE(b.Frames().empty());
}
