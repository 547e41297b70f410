// The serial transport: its polling delays and time-outs by line speed, a round trip
// with a simulated instrument on a pseudo-terminal, retries of a silent one, and the
// ports it cannot open.

#include "app/Adjustment.h"
#include "app/ModbusCrc.h"
#include "app/SerialDrv.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"
#include "tests/app/FrameBytes.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/SimulatedInstrument.h"
#include "tests/app/LineInputWait.h"
#include "tests/serial/SocatPorts.h"

namespace {

const char* const SerialTimeoutText = "Modbus RTU: Таймаут данных";

}  // namespace

TEST(SerialTransport, ThePollingDelayAndTheDispatchIntervalFollowTheLineSpeed) {
    SocatPorts ports({{3, true}});
    MainWindow w;
    w.NoTransactionOpen();
    w.OnComPort(3);
    TMain_Form* f = w.form;
    const Integer delays[] = {1590, 870, 510, 330, 240, 195, 180, 165};
    for (Integer baud = 0; baud < 8; ++baud) {
        SCOPED_TRACE(baud);
        f->BoudRate_index = baud;
        w.Read("Сетевой адрес");
        ASSERT_TRUE(w.Driver()->Connected());
        EXPECT_EQ(f->RTUPollingDelay, delays[baud]);
        EXPECT_EQ(w.Driver()->ComPortPollingDelay(), delays[baud]);
        EXPECT_EQ(f->Sender_Timer->Interval(), static_cast<Cardinal>(delays[baud] + 300));
        w.EndSerialTransaction();
    }
    // A network change and the calibration window's access-log read poll slowly.
    auto* calibration = w.app.CreateForm<TAdjustment_Form>();
    f->BoudRate_index = 3;
    for (int slow = 0; slow < 2; ++slow) {
        f->NetChangeStep = slow == 0 ? NetChangeFirstRead : NetChangeIdle;
        calibration->AccessLogWait = slow == 1;
        w.Read("Сетевой адрес");
        EXPECT_EQ(f->RTUPollingDelay, 500);
        EXPECT_EQ(w.Driver()->ComPortPollingDelay(), 500);
        EXPECT_EQ(f->Sender_Timer->Interval(), 800u);
        w.EndSerialTransaction();
    }
    calibration->AccessLogWait = false;
    w.Read("Сетевой адрес");
    EXPECT_EQ(f->Sender_Timer->Interval(), 630u);
    w.EndSerialTransaction();
}

TEST(SerialTransport, ASilentLineTimesOutAfterTheExtraTimeAndTheDelayInTicks) {
    const struct {
        Integer baud, extra, limit;
    } cases[] = {{0, 50, 1640}, {5, 20, 215}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        SocatPorts ports({{3, true}});
        MainWindow w;
        w.NoTransactionOpen();
        w.OnComPort(3);
        TMain_Form* f = w.form;
        w.OneSendingEach();
        f->BoudRate_index = c.baud;
        f->ModbusRTUTimeout = c.extra;
        Byte status = 0;
        String text;
        w.Read("Сетевой адрес", &status, &text);
        ASSERT_TRUE(w.Driver()->Connected());
        w.app.Advance(static_cast<DWORD>(c.limit) * 10);
        EXPECT_EQ(MBTCPIPArgs.TimeoutTicks, c.limit);
        EXPECT_TRUE(w.Driver()->Connected());
        EXPECT_EQ(status, RequestPending);
        MBTCPIPArgs.RxLen = 3;  // as if bytes had come that make no reply

        w.app.Advance(10);
        EXPECT_FALSE(w.Driver()->Connected());
        EXPECT_FALSE(f->SerialBusy);
        EXPECT_FALSE(f->MBTimeout_Timer->Enabled());
        EXPECT_EQ(MBTCPIPArgs.RxLen, 0);
        EXPECT_EQ(status, RequestFailed);
        EXPECT_EQ(text, SerialTimeoutText);
    }
}

TEST(SerialTransport, ARoundTripWithASimulatedInstrumentAt38400BaudOddParity) {
    SimulatedInstrument sim(5, {"--baud", "38400", "--parity", "odd", "--instrument", "zuv-03.rs,address=33",
                                "--pin", "H16=33", "--seed", "7", "--fault", "split=1500@2", "--fault", "garbage=300@3"});
    MainWindow w;
    w.NoTransactionOpen();
    w.OnComPort(5);
    TMain_Form* f = w.form;
    f->NetAddr = 33;
    f->BoudRate_index = 5;
    f->Parity_index = 2;
    w.OneSendingEach();

    // A plain reply.
    w.Read("Сетевой адрес");
    ASSERT_TRUE(w.Driver()->Connected());
    DCB dcb;
    ASSERT_TRUE(GetCommState(w.Driver()->ComHandle(), &dcb));
    EXPECT_EQ(dcb.BaudRate, 38400u);
    EXPECT_EQ(dcb.Parity, ODDPARITY);
    EXPECT_FALSE(sim.WaitForLine("<- 21 03 00 10 00 01 82 AF").empty());
    EXPECT_FALSE(sim.WaitForLine("-> 21 03 02 00 21 F9 9B").empty());
    ASSERT_TRUE(w.WaitForInput(7));
    w.app.Advance(195);
    ASSERT_EQ(w.replies.size(), 1u);
    EXPECT_EQ(w.replies[0], Hex("00 21"));
    EXPECT_FALSE(w.Driver()->Connected());
    {
        OtherHolder other(sim.Path());  // the port is free between transactions
        EXPECT_TRUE(other.Holding());
    }

    // A reply in two parts with a pause longer than a polling period is taken whole.
    w.Read("Сетевой адрес");
    EXPECT_FALSE(sim.WaitForLine("(part 1 of 2)").empty());
    ASSERT_TRUE(w.WaitForInput(3));
    w.app.Advance(195);
    EXPECT_EQ(MBTCPIPArgs.RxLen, 3);
    EXPECT_EQ(w.replies.size(), 1u);
    EXPECT_TRUE(w.Driver()->Connected());
    EXPECT_FALSE(sim.WaitForLine("(part 2 of 2)").empty());
    ASSERT_TRUE(w.WaitForInput(4));
    w.app.Advance(195);
    ASSERT_EQ(w.replies.size(), 2u);
    EXPECT_EQ(w.replies[1], Hex("00 21"));
    EXPECT_FALSE(w.Driver()->Connected());

    // A burst longer than the buffer is cut and fails its check.
    Byte status = 0;
    String text;
    w.Read("Сетевой адрес", &status, &text);
    ASSERT_TRUE(w.WaitForInput(300));
    w.app.Advance(195);
    EXPECT_EQ(MBTCPIPArgs.RxLen, 256);
    EXPECT_EQ(status, RequestFailed);
    EXPECT_EQ(text, "Modbus RTU: Ошибка приема кадра");
    EXPECT_EQ(w.replies.size(), 2u);
    EXPECT_FALSE(w.Driver()->Connected());
    EXPECT_FALSE(f->SerialBusy);
}

// An instrument that sends its reply twice: the first whole reply of the length the
// request expects is taken and the rest of what came is dropped. Bytes that make no
// whole reply are still refused.
TEST(SerialTransport, AReplySentTwiceIsTakenOnce) {
    SocatPorts ports({{3, true}});
    MainWindow w;
    w.NoTransactionOpen();
    w.OnComPort(3);
    TMain_Form* f = w.form;
    w.OneSendingEach();
    Bytes reply = Hex("F7 03 02 00 21");
    const Word crc = ModbusCRC16(reply.data(), static_cast<Integer>(reply.size()));
    reply.push_back(static_cast<Byte>(crc & 0xFF));
    reply.push_back(static_cast<Byte>(crc >> 8));
    Bytes spoilt = reply;
    spoilt.back() ^= 0xFF;
    const struct {
        const char* what;
        std::vector<Bytes> polls;
        const char* failure;  // nullptr: the reply is taken
    } cases[] = {
        {"twice in one poll", {Concat(reply, reply)}, nullptr},
        {"the second copy with the end of the first", {Bytes(reply.begin(), reply.begin() + 3),
                                                        Concat(Bytes(reply.begin() + 3, reply.end()), reply)}, nullptr},
        {"a copy and a part", {Concat(reply, Hex("F7 03"))}, nullptr},
        {"a spoilt copy first", {Concat(spoilt, reply)}, "Modbus RTU: Ошибка приема кадра"},
    };
    size_t taken = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Byte status = 0;
        String text;
        w.Read("Сетевой адрес", &status, &text);
        ASSERT_TRUE(w.Driver()->Connected());
        for (const Bytes& poll : c.polls)
            f->Main_SerialPortDriverReceiveData(nullptr, poll.data(), static_cast<DWORD>(poll.size()));
        EXPECT_FALSE(w.Driver()->Connected());
        EXPECT_FALSE(f->SerialBusy);
        if (c.failure == nullptr) {
            EXPECT_EQ(status, RequestDone);
            EXPECT_EQ(MBTCPIPArgs.RxLen, 7);
            ASSERT_EQ(w.replies.size(), ++taken);
            EXPECT_EQ(w.replies.back(), Hex("00 21"));
        } else {
            EXPECT_EQ(status, RequestFailed);
            EXPECT_EQ(text, c.failure);
            EXPECT_EQ(w.replies.size(), taken);
        }
        w.DropQueuedRequests();
    }
}

TEST(SerialTransport, ASilentInstrumentIsAskedRetriesTimesThenTheQueueIsGivenUp) {
    for (Integer retries : {3, 1}) {
        SCOPED_TRACE(retries);
        SimulatedInstrument sim(5, {"--fault", "no-reply"});
        MainWindow w;
        w.NoTransactionOpen();
        w.OnComPort(5);
        TMain_Form* f = w.form;
        f->Retries = retries;
        f->BoudRate_index = 3;
        Byte headStatus = 0, nextStatus = 0, lastStatus = 0;
        String headText;
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Сетевой адрес"), true, &headStatus, 0, &headText));
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Скорость"), true, &nextStatus, 0, nullptr));
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Четность"), true, &lastStatus, 0, nullptr));
        f->Sender_Timer->SetEnabled(true);

        // Every change of the head's status cell, with the clock's time. Each sending is
        // waited for at the simulator before the clock runs on: the next opening of the
        // port clears what the line has not taken yet, and the clock here runs far faster
        // than a busy machine may schedule the simulator.
        std::vector<std::pair<std::uint64_t, String>> cells;
        const Integer row = w.RowOf("Сетевой адрес");
        Integer sendings = 0;
        for (int step = 0; step < 3000 && f->RequestQueueCount > 0; ++step) {
            w.app.Advance(10);
            const String cell = w.grid->Cells(6, row);
            if (!cell.empty() && (cells.empty() || cells.back().second != cell)) {
                cells.emplace_back(Clock().Milliseconds(), cell);
                if (cell.rfind("Чтение", 0) == 0) {
                    ASSERT_FALSE(sim.WaitForLine("#" + std::to_string(++sendings) + " rtu").empty()) << sendings;
                }
            }
        }
        ASSERT_EQ(cells.size(), static_cast<size_t>(2 * retries));
        for (Integer n = 0; n < retries; ++n) {
            EXPECT_EQ(cells[2 * n].second, "Чтение... [" + IntToStr(n + 1) + "/" + IntToStr(retries) + "]");
            EXPECT_EQ(cells[2 * n + 1].second, SerialTimeoutText);
            // The time-out comes 380 ticks after the sending (50 + 330 at 9600 baud); before
            // a retry the failure routine pauses 300 ms inside it, on this clock.
            const double pause = n + 1 < retries ? 300 : 0;
            EXPECT_NEAR(double(cells[2 * n + 1].first - cells[2 * n].first), 3810 + pause, 10);
            // Then the dispatcher's interval of 630 ms passes before the next sending.
            if (n > 0) {
                EXPECT_NEAR(double(cells[2 * n].first - cells[2 * n - 1].first), 630, 10);
            }
        }
        const std::string last = "#" + std::to_string(retries) + " rtu";
        EXPECT_FALSE(sim.WaitForLine(last).empty());
        EXPECT_EQ(sim.CountLines("<- F7 03 00 10 00 01 91 59"), static_cast<size_t>(retries));
        EXPECT_EQ(headStatus, RequestFailed);
        EXPECT_EQ(headText, SerialTimeoutText);
        EXPECT_EQ(nextStatus, RequestPending);
        EXPECT_EQ(lastStatus, RequestPending);
        EXPECT_EQ(f->RequestQueueCount, 0);
        w.app.Advance(5000);  // nothing more goes out
        EXPECT_EQ(w.grid->Cells(6, row), SerialTimeoutText);
        EXPECT_FALSE(w.Driver()->Connected());
    }
}

TEST(SerialTransport, APortThatCannotBeUsedFailsTheRequest) {
    SocatPorts ports({{3, true}, {4, false}, {6, true}});
    OtherHolder other(ports.Device(3));
    ASSERT_TRUE(other.Holding());
    const struct {
        int number;
        bool openBefore;
        const char* text;
    } cases[] = {
        {4, false, "Modbus RTU: Ошибка при открытии порта"},
        {3, false, "Modbus RTU: Не удается открыть порт"},
        {6, true, "Modbus RTU: Порт уже открыт"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MainWindow w;
        w.NoTransactionOpen();
        w.OnComPort(c.number);
        TMain_Form* f = w.form;
        w.OneSendingEach();
        Byte status = 0;
        String text;
        ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Сетевой адрес"), true, &status, 0, &text));
        // Counts the passes of the message loop while the transport waits.
        int passes = 0;
        HWND counter = nullptr;
        counter = AllocateHWnd([&](TMessage& Msg) {
            if (Msg.Msg != WM_USER) return;
            ++passes;
            if (status == RequestPending) PostMessage(counter, WM_USER, 0, 0);
        });
        PostMessage(counter, WM_USER, 0, 0);
        if (c.openBefore) {
            // The port of an earlier transaction is still open (the dispatcher would
            // wait for it; the client's steps go to the composer directly).
            w.Driver()->SetComPort(SerialDrv::pnCOM6);
            ASSERT_TRUE(w.Driver()->Connect());
            const RequestQueueEntry head = f->RequestQueue[0];
            f->SendParameterRequest(&head, 0, "", "", "");
        } else {
            f->Sender_TimerTimer(f->Sender_Timer);
        }
        EXPECT_EQ(status, RequestFailed);
        EXPECT_EQ(text, c.text);
        EXPECT_FALSE(f->SerialBusy);
        if (c.number == 4) {
            EXPECT_LE(passes, 1);
        } else {
            EXPECT_GE(passes, 1000);
            EXPECT_LE(passes, 1002);
        }
        DeallocateHWnd(counter);
    }
}
