// The failure routine: which failures are sent again, what giving up sets going, and
// the UDP reply time-out.
#include "app/Adjustment.h"
#include "app/PortSettings.h"
#include "platform/net/SocketErrors.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/Shapes.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "tests/app/MainWindowFixture.h"

namespace {

// Feeds failures straight into the main window's TransactionFailed, and time into its UDP reply
// timer, then checks the state left behind: the queue, the request's status byte, the form's flags
// and the recorded message boxes. The tests that drive the window build a new one for each case,
// so no queue or flag carries over. RecordRequests collects frames in w.frames instead of letting
// them go out, and it also resets the global MBTCPIPArgs, so a test sets that record's fields only
// after calling it.
const char* const AppCaption = "Конфигуратор КВР - ЗУВ - Ярен-М";

}  // namespace

// What a network transport makes of the exception its exchange raised: the kind from the
// socket error's code alone, the text the socket layer's message after the prefix.
TEST(FailureRoutine, ASocketFailuresKindComesFromItsErrorCode) {
    const ENetSocketError timedOut(WSAETIMEDOUT);
    const ENetSocketError reset(WSAECONNRESET);
    const ENetSocketError resetNaming10060(WSAECONNRESET, "host dev10060 is gone");
    const ENetSocketError timedOutInOtherWords(WSAETIMEDOUT, "no answer");
    // Reads like a time-out but carries no socket error code, so it must come out as
    // SocketFailure.
    const Exception plain("Socket Error # 10060");
    const struct {
        const char* what;
        // A reference keeps the derived ENetSocketError whole; a copy held as Exception would be
        // sliced and lose its code. The objects are named locals above because they have to
        // outlive the table.
        const Exception& raised;
        TFailureKind kind;
    } cases[] = {
        {"time-out", timedOut, ConnectTimeout},
        {"time-out in other words", timedOutInOtherWords, ConnectTimeout},
        {"reset", reset, SocketFailure},
        {"reset naming 10060", resetNaming10060, SocketFailure},
        {"no socket error", plain, SocketFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TTransactionFailure failure = SocketFailureOf(c.raised);
        EXPECT_EQ(failure.Kind, c.kind);
        EXPECT_EQ(failure.Text, "Ошибка Winsock: " + c.raised.Message());
    }
}

// Alternates one sending and one failure until the request leaves the queue, then counts the
// sendings. With Retries at 4 an ordinary failure lets the request go out four times in all, while
// a connect time-out or a running scan ends it after the first.
TEST(FailureRoutine, RetriesDependOnTheKindTheAttemptsAndTheScan) {
    const struct {
        const char* what;
        Integer retries;
        TFailureKind kind;
        const char* text;
        bool presetAttempts, scan;
        size_t sendings;
    } cases[] = {
        {"plain", 4, NoGoodReply, "Modbus RTU: Таймаут данных", false, false, 4},
        {"connect time-out", 4, ConnectTimeout, "Ошибка Winsock: Socket Error # 10060", false, false, 1},
        // The kind decides, not the words of the text.
        {"other socket failure", 4, SocketFailure, "Ошибка Winsock: Socket Error # 10054", false, false, 4},
        {"a text naming 10060", 4, NoGoodReply, "'10060 x' is not a valid integer", false, false, 4},
        {"a time-out in other words", 4, ConnectTimeout, "Ошибка Winsock: время ожидания истекло", false, false, 1},
        {"a connect", 4, NoGoodReply, "Modbus RTU: Таймаут данных", true, false, 1},
        {"a scan target", 4, NoGoodReply, "Modbus RTU: Таймаут данных", false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        w.RecordRequests();
        TTestMain_Form* f = w.form;
        auto* calibration = w.app.CreateForm<TAdjustment_Form>();
        f->Retries = c.retries;
        f->NetScanActive = c.scan;
        f->NetAddr = 2;
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Название"), true, nullptr, 0, nullptr));
        // Starts the count at the limit, 4 of 4, so the first failure already gives the request up
        // and only one frame is recorded.
        if (c.presetAttempts) f->RequestQueue[0].Attempts = c.retries;
        // The longest case needs 4 rounds; the bound of 20 makes a request that is never given up
        // fail the checks below instead of looping forever.
        for (int tick = 0; tick < 20 && f->RequestQueueCount > 0; ++tick) {
            w.Tick();
            calibration->AccessLogWait = true;
            f->TransactionFailed({c.kind, c.text});
            EXPECT_FALSE(calibration->AccessLogWait);  // cleared on every failure
        }
        EXPECT_EQ(w.frames.size(), c.sendings);
        EXPECT_EQ(f->RequestQueueCount, 0);
    }
}

// Each case turns on at most one of the conditions tested, queues a read on its last attempt and
// fails it once. The switch checks what that condition calls for; the checks after it hold for
// every setting but ClientPolls.
TEST(FailureRoutine, GivingUpSetsGoingWhatWaitedOnTheRequest) {
    enum Setting { NetChange, Scan, ConnectionWindow, Hidden, ClientPolls };
    const struct {
        const char* what;
        Setting setting;
        TFailureKind kind;
        const char* text;
        bool arcDownload;
        int answer;  // 0: no box
        const char* boxText;
        const char* boxCaption;
        UINT boxFlags;
    } cases[] = {
        {"network change", NetChange, NoGoodReply, "Modbus RTU: Таймаут данных", false, IDOK,
         "Ошибка применения. Новые сетевые параметры отклонены.", "Изменение сетевых параметров", MB_ICONERROR},
        {"scan, socket error", Scan, SocketFailure, "Ошибка Winsock: Connection reset", false, IDOK,
         "Ошибка Winsock: Connection reset", AppCaption, MB_ICONERROR},
        {"scan, connect time-out", Scan, ConnectTimeout, "Ошибка Winsock: время ожидания истекло", false, IDOK,
         "Ошибка Winsock: время ожидания истекло", AppCaption, MB_ICONERROR},
        {"scan, other failure", Scan, NoGoodReply, "Modbus RTU: Таймаут данных", false, 0, "", "", 0},
        {"scan, other failure naming Winsock", Scan, NoGoodReply, "Winsock", false, 0, "", "", 0},
        {"connection window, No", ConnectionWindow, NoGoodReply, "Modbus RTU: Таймаут данных", false, IDNO,
         "       Нет связи с устройством.\n\rПерейти в режим конфигурации?", AppCaption,
         MB_YESNO | MB_ICONEXCLAMATION},
        {"connection window, Yes", ConnectionWindow, NoGoodReply, "Modbus RTU: Таймаут данных", false, IDYES,
         "       Нет связи с устройством.\n\rПерейти в режим конфигурации?", AppCaption,
         MB_YESNO | MB_ICONEXCLAMATION},
        {"connection window for the download, Yes", ConnectionWindow, NoGoodReply, "Modbus RTU: Таймаут данных", true, IDYES,
         "       Нет связи с устройством.\n\rПерейти в режим конфигурации?", AppCaption,
         MB_YESNO | MB_ICONEXCLAMATION},
        {"connection window hidden", Hidden, NoGoodReply, "Modbus RTU: Таймаут данных", false, 0, "", "", 0},
        {"client polls", ClientPolls, NoGoodReply, "Modbus RTU: Таймаут данных", false, 0, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        w.RecordRequests();
        TTestMain_Form* f = w.form;
        f->Retries = 3;
        f->NetAddr = 2;
        f->NetChangeStep = c.setting == NetChange ? NetChangeWrite : NetChangeIdle;
        f->NetScanActive = c.setting == Scan;
        f->ConnectionWindowVisible = c.setting == ConnectionWindow;
        f->ClientPolling = c.setting == ClientPolls;
        f->ConnForArcDownload = c.arcDownload;
        // Disabled as StartSerialSettingsChange leaves it during a change, so that the check below
        // shows giving up has enabled it again.
        if (c.setting == NetChange) w.grid->SetEnabled(false);
        Byte status = 0;
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Сетевой адрес"), true, &status, 0, nullptr));
        f->RequestQueue[0].Attempts = 2;  // the last sending
        // Stopped here so that a running timer afterwards can only mean that the routine started
        // it.
        f->Sender_Timer->SetEnabled(false);
        // The answer has to be in place first, because the box opens inside TransactionFailed and
        // the call does not return until it is answered.
        if (c.answer != 0) w.app.AnswerNextBox(c.answer);
        // The question is answered with Enter, still held when the box returns.
        Byte keys[256] = {};
        keys[VK_RETURN] = 0x80;
        SetKeyboardState(keys);

        f->TransactionFailed({c.kind, c.text});
        keys[VK_RETURN] = 0;
        SetKeyboardState(keys);

        if (c.answer != 0) {
            ASSERT_EQ(w.app.Boxes().size(), 1u);
            const TRecordedBox& box = w.app.Boxes()[0];
            EXPECT_EQ(box.Text, c.boxText);
            EXPECT_EQ(box.Caption, c.boxCaption);
            EXPECT_EQ(box.Flags, c.boxFlags);
        } else {
            EXPECT_TRUE(w.app.Boxes().empty());
        }
        switch (c.setting) {
        case NetChange:
            EXPECT_EQ(f->NetChangeStep, 0);
            EXPECT_TRUE(w.grid->Enabled());
            break;
        case Scan:
            // A socket error stops the scan; another failure moves it on.
            EXPECT_EQ(f->NetScanActive, c.answer == 0);
            // From address 2 a scan that goes on steps to 3; one stopped by a socket error or a
            // connect time-out stays at 2.
            EXPECT_EQ(f->NetAddr, c.answer == 0 ? 3 : 2);
            break;
        case ConnectionWindow:
            EXPECT_EQ(f->NoConnDeclined, c.answer == IDNO);
            // Yes counts as the user's decision to close only outside a download: IDYES with
            // arcDownload true gives false here, though the window is closed all the same.
            EXPECT_EQ(f->ConnClosedByDecision, c.answer == IDYES && !c.arcDownload);
            EXPECT_FALSE(f->ConnForArcDownload);
            EXPECT_EQ(f->ConnectionWindowVisible, c.answer == IDNO);
            break;
        case Hidden:
            EXPECT_FALSE(f->NoConnDeclined);
            EXPECT_FALSE(f->ConnClosedByDecision);
            break;
        case ClientPolls:
            // Only the client hears of it: the queue and the timer are left alone.
            EXPECT_EQ(f->ClientPollErrorText, c.text);
            EXPECT_EQ(f->RequestQueueCount, 1);
            EXPECT_EQ(status, RequestPending);
            EXPECT_EQ(w.StatusCell("Сетевой адрес"), "");
            EXPECT_FALSE(f->Sender_Timer->Enabled());
            // Goes to the next case, past the checks below, which expect the request failed and
            // taken off the queue.
            continue;
        }
        EXPECT_EQ(status, RequestFailed);
        EXPECT_EQ(f->RequestQueueCount, 0);
        EXPECT_TRUE(f->Sender_Timer->Enabled());
        EXPECT_EQ(f->ClientPollErrorText, "");
    }
}

// Opens a reply wait by hand and lets the test clock run it out, once for a plain request and once
// for a scan. The timer ticks every 10 ms, so 300 ticks are 3 s and 1000 are 10 s; the tick after
// the limit ends the wait.
TEST(ReplyTimeout, AUdpRequestWaits300TicksAScan1000TurningThePie) {
    for (bool scan : {false, true}) {
        SCOPED_TRACE(scan);
        MainWindow w;
        w.RecordRequests();
        TTestMain_Form* f = w.form;
        TPie* pie = w.app.CreateForm<TPortSettings_Form>()->NetScanProgress_Pie;
        f->ConnMode = UDPMode;
        // With one sending allowed the time-out gives the request up at once; with more it would
        // stay queued for another try.
        w.OneSendingEach();
        f->NetScanActive = scan;
        Byte status = 0;
        String text;
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Название"), true, &status, 0, &text));
        f->UDPReplyPending = true;
        MBTCPIPArgs.TimeoutTicks = 0;
        // A mark to tell the two endings apart: a plain time-out clears it to 0, a scan's leaves
        // the 5.
        MBTCPIPArgs.RxLen = 5;
        f->MBTimeout_Timer->SetEnabled(true);

        const Integer limit = scan ? 1000 : 300;
        w.app.Advance(static_cast<DWORD>(limit) * 10);
        EXPECT_EQ(MBTCPIPArgs.TimeoutTicks, limit);
        EXPECT_TRUE(f->UDPReplyPending);
        EXPECT_EQ(status, RequestPending);
        if (scan) {
            // The angle comes from the count before the tick, in integer division: 999 * 359 /
            // 1000 is 358, which gives -269. One tick later 1000 gives 359 and -270.
            EXPECT_EQ(pie->StartAngle(), 89 - (limit - 1) * 359 / 1000);
        }

        w.app.Advance(10);
        EXPECT_FALSE(f->UDPReplyPending);
        EXPECT_FALSE(f->MBTimeout_Timer->Enabled());
        if (scan) {
            // The search ends without a failure: the scan stops.
            EXPECT_EQ(pie->StartAngle(), 89 - limit * 359 / 1000);
            EXPECT_FALSE(f->NetScanActive);
            EXPECT_EQ(status, RequestPending);
            EXPECT_EQ(f->RequestQueueCount, 0);
            EXPECT_EQ(MBTCPIPArgs.RxLen, 5);
        } else {
            EXPECT_EQ(status, RequestFailed);
            EXPECT_EQ(text, "UDPSearch: Таймаут данных");
            EXPECT_EQ(MBTCPIPArgs.RxLen, 0);
        }
    }
    // The pie turns by the ticks counted before this tick's.
    MainWindow w;
    w.RecordRequests();
    TPie* pie = w.app.CreateForm<TPortSettings_Form>()->NetScanProgress_Pie;
    w.form->ConnMode = UDPMode;
    w.form->NetScanActive = true;
    MBTCPIPArgs.TimeoutTicks = 500;
    w.form->MBTimeout_TimerTimer(nullptr);
    // 500 * 359 / 1000 is 179 in integer division, so halfway through the scan the pie stands at
    // -90.
    EXPECT_EQ(pie->StartAngle(), 89 - 179);
    EXPECT_EQ(MBTCPIPArgs.TimeoutTicks, 501);
}
