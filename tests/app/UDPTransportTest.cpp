// The UDP transport against simulated instruments sharing the search port on loopback:
// which instrument answers, the request id, which replies are taken, and the reply
// listener's port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/NetUDPServer.h"
#include "platform/rtl/Clock.h"
#include "tests/app/NetworkTests.h"

namespace {

const char* const UDPTimeoutText = "UDPSearch: Таймаут данных";

// Two instruments of serial numbers 2001 and 2002 on the search port, with Extra.
std::vector<std::string> TwoInstruments(std::vector<std::string> Extra = {}) {
    std::vector<std::string> args{"--udp", "--still", "--instrument", "zuv-03.e,serial=2001",
                                  "--instrument", "zuv-03.e,serial=2002"};
    args.insert(args.end(), Extra.begin(), Extra.end());
    return args;
}

// The main window talking UDP to the loopback instrument of serial number Serial (0:
// every one), each request sent once, counting every datagram its listener hands over.
void OnUDPCountingDatagrams(MainWindow& W, Word Serial) {
    W.NoTransactionOpen();
    W.OneSendingEach();
    W.OnUDP(Serial);
    W.CountDatagrams();
}

// Sends Size bytes (0xA5) from a plain socket to the reply port.
void SendToReplyPort(size_t Size) {
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(2101);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::vector<char> bytes(Size, static_cast<char>(0xA5));
    sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(s);
}

}  // namespace

TEST(UDPTransport, TheTargetSerialNumberAloneAnswersAndTheRequestCarriesTheClockSeconds) {
    SimulatedInstrument sim(TwoInstruments());
    MainWindow w;
    TMain_Form* f = w.form;
    OnUDPCountingDatagrams(w, 2002);
    f->SenderTimerInterval_TCPIP_MODE = 150;
    w.app.TestClock().Advance(12345678);
    const Word id = static_cast<Word>(DateTimeToUnixSeconds(Now()));
    w.Read("Сетевой адрес");
    EXPECT_TRUE(f->UDPReplyPending);
    EXPECT_EQ(f->Sender_Timer->Interval(), 150u);
    ASSERT_TRUE(PumpUntil([&] { return !w.replies.empty(); }, RunQueuedCalls));
    EXPECT_EQ(w.replySerials, (std::vector<Word>{2002}));
    EXPECT_EQ(w.replies[0], (Bytes{0x00, 0xF7}));
    EXPECT_FALSE(f->UDPReplyPending);
    EXPECT_FALSE(f->MBTimeout_Timer->Enabled());
    EXPECT_EQ(MBTCPIPArgs.RequestId, id);
    // Serial number and request id, low byte first, behind the CRC.
    char header[16];
    std::snprintf(header, sizeof header, "D2 07 %02X %02X", id & 0xFF, id >> 8);
    const std::string request = sim.WaitForLine("<- ");
    EXPECT_EQ(request.find(header), request.find("<- ") + 9) << request;
    EXPECT_EQ(sim.WaitForLines("->", 1), 1u);
}

TEST(UDPTransport, AReplyFromAnotherSerialNumberFails) {
    SimulatedInstrument sim(TwoInstruments({"--fault", "address"}));
    MainWindow w;
    OnUDPCountingDatagrams(w, 2002);
    Byte status = 0;
    String text;
    w.Read("Сетевой адрес", &status, &text);
    ASSERT_TRUE(PumpUntil([&] { return status != RequestPending; }, RunQueuedCalls));
    EXPECT_EQ(text, "UDPSearch: Неверный сетевой адрес в ответе");
    EXPECT_TRUE(w.replies.empty());
}

TEST(UDPTransport, OutsideAScanTheFirstReplyEndsTheTransactionDuringAScanEveryReplyCounts) {
    for (bool scan : {false, true}) {
        SCOPED_TRACE(scan ? "scan" : "request");
        SimulatedInstrument sim(TwoInstruments());
        MainWindow w;
        TMain_Form* f = w.form;
        OnUDPCountingDatagrams(w, 0);  // both answer
        f->NetScanActive = scan;
        w.Read("Сетевой адрес");
        ASSERT_TRUE(PumpUntil([&] { return w.datagrams == 2; }, RunQueuedCalls));
        EXPECT_EQ(w.replies.size(), scan ? 2u : 1u);
        EXPECT_EQ(f->UDPReplyPending, scan);
        EXPECT_EQ(f->MBTimeout_Timer->Enabled(), scan);
        f->NetScanActive = false;
        f->MBTimeout_Timer->SetEnabled(false);
    }
}

TEST(UDPTransport, EmptyAndOverlongDatagramsAreIgnoredAndTheTimeOutRunsOn) {
    MainWindow w;  // no instrument answers
    TMain_Form* f = w.form;
    OnUDPCountingDatagrams(w, 2002);
    Byte status = 0;
    String text;
    w.Read("Сетевой адрес", &status, &text);
    ASSERT_TRUE(f->UDPReplyPending);
    SendToReplyPort(0);
    SendToReplyPort(256);
    ASSERT_TRUE(PumpUntil([&] { return w.datagrams == 2; }, RunQueuedCalls));
    EXPECT_TRUE(f->UDPReplyPending);
    EXPECT_TRUE(f->MBTimeout_Timer->Enabled());
    EXPECT_EQ(status, RequestPending);
    EXPECT_EQ(MBTCPIPArgs.RxLen, 0);

    for (int tick = 0; tick < 300; ++tick) f->MBTimeout_TimerTimer(f->MBTimeout_Timer);
    EXPECT_EQ(status, RequestPending);
    f->MBTimeout_TimerTimer(f->MBTimeout_Timer);
    EXPECT_EQ(status, RequestFailed);
    EXPECT_EQ(text, UDPTimeoutText);
    EXPECT_FALSE(f->UDPReplyPending);

    // Nothing is awaited now: a datagram starts no check.
    text.clear();
    SendToReplyPort(20);
    ASSERT_TRUE(PumpUntil([&] { return w.datagrams == 3; }, RunQueuedCalls));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(w.replies.empty());
    EXPECT_EQ(MBTCPIPArgs.RxLen, 0);
}

TEST(UDPTransport, TheReplyPortIsNotSharedWithASecondCopy) {
    MainWindow w;
    w.NoTransactionOpen();
    w.OnLoopback(UDPMode);
    w.OneSendingEach();
    ASSERT_TRUE(w.form->UDPSearch_NetUDPServer->Active());
    // Even a socket that allows sharing cannot bind it.
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(2101);
    EXPECT_NE(bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    close(s);

    w.app.ClearBoxes();
    ExpectNoPortNote(w.app);
    w.app.AnswerNextBox(IDOK, "UDP");
    TMain_Form* second = w.app.CreateForm<TMain_Form>();
    EXPECT_FALSE(second->UDPSearch_NetUDPServer->Active());
    ASSERT_FALSE(w.app.Boxes().empty());
    const TRecordedBox& box = w.app.Boxes().back();  // after the note on serial ports, if any
    EXPECT_EQ(box.Text, "Ошибка при инициализации UDP-сервера.\r\nВозможно, другая копия программы уже запущена.");
    EXPECT_EQ(box.Caption, "Конфигуратор КВР - ЗУВ - Ярен-М");
    EXPECT_EQ(box.Icon(), static_cast<UINT>(MB_ICONWARNING));
}
