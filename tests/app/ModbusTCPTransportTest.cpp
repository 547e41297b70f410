// The Modbus TCP transport against simulated instruments on loopback: both framings,
// replies that come in two writes, the failures on the real clock, and the address
// forms of the settings.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/net/SocketErrors.h"
#include "platform/rtl/Convert.h"
#include "tests/app/NetworkTests.h"
#include "tests/support/LoopbackSockets.h"

namespace {

const char* const DataTimeoutText = "Modbus over TCP/IP: Таймаут данных";

// A listener on 127.0.0.1 that takes the reachability check, then takes the request's
// connection and resets it once the request has come.
class DroppingListener {
public:
    DroppingListener() {
        FListen = ListenOnLoopback(FPort);
        FThread = std::thread([this] {
            char buf[512];
            int probe = accept(FListen, nullptr, nullptr);
            if (probe < 0) return;
            while (recv(probe, buf, sizeof buf, 0) > 0) {}
            close(probe);
            int c = accept(FListen, nullptr, nullptr);
            if (c < 0) return;
            recv(c, buf, sizeof buf, 0);
            linger hard{1, 0};
            setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            close(c);
        });
    }
    ~DroppingListener() {
        shutdown(FListen, SHUT_RDWR);
        FThread.join();
        close(FListen);
    }
    unsigned short Port() const { return FPort; }

private:
    int FListen = -1;
    unsigned short FPort = 0;
    std::thread FThread;
};


}  // namespace

TEST(ModbusTCPTransport, BothFramingsCarryTheRequestAndTakeTheReplyWholeEvenInTwoWrites) {
    const struct {
        bool modbusTCP;
        const char* split;
        const char* request;
    } cases[] = {
        {true, nullptr, "01 00 00 00 00 06 F7 03 00 10 00 01"},
        {true, "split=200", "01 00 00 00 00 06 F7 03 00 10 00 01"},
        {false, nullptr, "F7 03 00 10 00 01 91 59"},
        {false, "split=200", "F7 03 00 10 00 01 91 59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + (c.split ? " split" : ""));
        std::vector<std::string> args{"--tcp", "127.0.0.1:0", "--still"};
        if (c.split) args.insert(args.end(), {"--fault", c.split});
        SimulatedInstrument sim(args);
        MainWindow w;
        w.NoTransactionOpen();
        w.OnLoopback(ModbusTCPMode);
        w.OneSendingEach();
        TMain_Form* f = w.form;
        w.OnTCP(sim.TcpPort(), c.modbusTCP);
        f->SenderTimerInterval_TCPIP_MODE = 250;
        Byte status = 0;
        String text;
        w.Read("Сетевой адрес", &status, &text);
        EXPECT_NE(sim.WaitForLine(std::string("<- ") + c.request), "");
        ASSERT_EQ(w.replies.size(), 1u) << text;
        EXPECT_EQ(w.replies[0], (Bytes{0x00, 0xF7}));
        EXPECT_EQ(status, RequestDone);
        EXPECT_FALSE(f->Modbus_NetTCPClient->Connected());
        EXPECT_EQ(f->Sender_Timer->Interval(), 250u);
        if (c.split) {
            EXPECT_NE(sim.WaitForLine("->"), "");
        }
    }
}

TEST(ModbusTCPTransport, EachTransactionOpensItsOwnConnectionAndAdvancesTheCounter) {
    SimulatedInstrument sim({"--tcp", "127.0.0.1:0", "--still"});
    MainWindow w;
    w.NoTransactionOpen();
    w.OnLoopback(ModbusTCPMode);
    w.OneSendingEach();
    w.OnTCP(sim.TcpPort());
    MBTCPIPArgs.TransactionId = 0x01FF;
    w.Read("Сетевой адрес");
    w.Read("Сетевой адрес");
    ASSERT_EQ(w.replies.size(), 2u);
    const std::string first = sim.WaitForLine("<- 00 02 00 00 00 06 F7 03 00 10 00 01");
    const std::string second = sim.WaitForLine("<- 01 02 00 00 00 06 F7 03 00 10 00 01");
    ASSERT_NE(first, "");
    ASSERT_NE(second, "");
    // The simulator names the channel by the peer's address: two connections.
    auto peer = [](const std::string& line) { return line.substr(line.find("tcp "), line.find(" <-") - line.find("tcp ")); };
    EXPECT_NE(peer(first), peer(second));
}

// On the real clock: the TCP client's connect and read time-outs are blocking waits on
// the socket (as the transport makes them), not the message loop's timers, so the manual
// clock cannot stand in for them. The silent instrument's case is the one real-time wait
// of its kind (about a second); the others end as soon as their fault is seen.
TEST(ModbusTCPTransport, FailuresReachTheFailureRoutineWithTheirTextsInTime) {
    const std::string dropped = std::string("Ошибка Winsock: ") + ENetSocketError(WSAECONNRESET).Message();
    const struct {
        const char* what;
        std::vector<std::string> sim;  // empty: no simulator
        String text;
        long long atLeast, atMost;     // real milliseconds
    } cases[] = {
        {"refused", {}, "Modbus TCP/IP: Таймаут подключения", 0, 1500},
        {"silent", {"--fault", "no-reply"}, DataTimeoutText, 900, 2000},
        {"300 bytes", {"--fault", "garbage=300", "--seed", "7"}, DataTimeoutText, 0, 900},
        {"unknown host", {}, "Modbus TCP/IP: Таймаут запоса домена", 0, 1500},
        {"dropped", {}, dropped, 0, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<SimulatedInstrument> sim;
        std::unique_ptr<DroppingListener> dropping;
        MainWindow w;
        w.NoTransactionOpen();
        w.OnLoopback(ModbusTCPMode);
        w.OneSendingEach();
        TMain_Form* f = w.form;
        f->WinsockTimeout = 10;
        w.OnTCP(ClosedLoopbackPort());
        if (!c.sim.empty()) {
            std::vector<std::string> args{"--tcp", "127.0.0.1:0"};
            args.insert(args.end(), c.sim.begin(), c.sim.end());
            sim = std::make_unique<SimulatedInstrument>(args);
            w.OnTCP(sim->TcpPort());
        }
        if (String(c.what) == "unknown host") w.ByHostName("no-such-instrument.invalid");
        if (String(c.what) == "dropped") {
            dropping = std::make_unique<DroppingListener>();
            w.OnTCP(dropping->Port());
        }
        Byte status = 0;
        String text;
        const long long ms = RealMilliseconds([&] { w.Read("Сетевой адрес", &status, &text); });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(status, RequestFailed);
        EXPECT_GE(ms, c.atLeast);
        EXPECT_LE(ms, c.atMost);
        EXPECT_TRUE(w.replies.empty());
        EXPECT_FALSE(f->Modbus_NetTCPClient->Connected());
        EXPECT_EQ(MBTCPIPArgs.RxLen, 0);
    }
}

TEST(ModbusTCPTransport, ZeroPaddedAddressesAndHostNamesReachTheirListener) {
    SimulatedInstrument tenth({"--tcp", "127.0.0.10:0", "--still"});
    SimulatedInstrument first({"--tcp", "127.0.0.1:0", "--still"});
    MainWindow w;
    w.NoTransactionOpen();
    w.OnLoopback(ModbusTCPMode);
    w.OneSendingEach();
    TMain_Form* f = w.form;
    w.OnTCP(tenth.TcpPort());
    f->DevIP = "127.000.000.010";
    w.Read("Сетевой адрес");
    EXPECT_EQ(w.replies.size(), 1u);
    EXPECT_NE(tenth.WaitForLine("<- 01 00"), "");

    w.OnTCP(first.TcpPort());
    w.ByHostName("localhost");
    w.Read("Сетевой адрес");
    EXPECT_EQ(w.replies.size(), 2u);
    EXPECT_EQ(MBTCPIPArgs.IPText, "127.0.0.1");
    EXPECT_NE(first.WaitForLine("<- 02 00"), "");
}
