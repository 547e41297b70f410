// The Modbus TCP transport against a server of an independent Modbus implementation on
// loopback: the request it receives, the reply the window takes, and the connections
// each transaction opens.
// The platform's headers first: the other implementation's header defines TRUE and
// FALSE only where they are not defined yet.
#include "platform/net/NetTCPClient.h"
#include "platform/ui/TimerComponent.h"
#include "tests/app/FrameBytes.h"
#include "tests/app/MainWindowFixture.h"

#include <arpa/inet.h>
#include <modbus.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const bool kModbusGuardOn = (setenv("NET_LOOPBACK_ONLY", "1", 1), true);

// A server on 127.0.0.1 holding register H16 = 0x00F7 + 0x0100 (503); it records each
// connection with the requests that came on it.
class IndependentServer {
public:
    IndependentServer() {
        FContext = modbus_new_tcp("127.0.0.1", 0);
        modbus_set_slave(FContext, 247);
        FMapping = modbus_mapping_new(0, 0, 64, 0);
        FMapping->tab_registers[16] = 503;
        FListen = modbus_tcp_listen(FContext, 4);
        sockaddr_in at{};
        socklen_t len = sizeof at;
        getsockname(FListen, reinterpret_cast<sockaddr*>(&at), &len);
        FPort = ntohs(at.sin_port);
        FThread = std::thread([this] { Serve(); });
    }
    ~IndependentServer() {
        shutdown(FListen, SHUT_RDWR);
        FThread.join();
        close(FListen);
        modbus_mapping_free(FMapping);
        modbus_free(FContext);
    }
    unsigned short Port() const { return FPort; }

    // The requests of each connection closed so far, once Count have closed (within a
    // generous limit).
    std::vector<std::vector<Bytes>> WaitForConnections(size_t Count) {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait_for(lock, std::chrono::seconds(30), [&] { return FConnections.size() >= Count; });
        return FConnections;
    }

private:
    void Serve() {
        for (;;) {
            const int c = accept(FListen, nullptr, nullptr);
            if (c < 0) return;
            modbus_set_socket(FContext, c);
            std::vector<Bytes> requests;
            uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
            int got;
            while ((got = modbus_receive(FContext, query)) > 0) {
                requests.emplace_back(query, query + got);
                modbus_reply(FContext, query, got, FMapping);
            }
            close(c);
            std::lock_guard<std::mutex> lock(FMutex);
            FConnections.push_back(requests);
            FChanged.notify_all();
        }
    }

    modbus_t* FContext = nullptr;
    modbus_mapping_t* FMapping = nullptr;
    int FListen = -1;
    unsigned short FPort = 0;
    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<std::vector<Bytes>> FConnections;
};

}  // namespace

TEST(IndependentModbusServer, AReadGoesOutOnAConnectionOfItsOwnAfterAnEmptyCheck) {
    IndependentServer server;
    MainWindow w;
    TMain_Form* f = w.form;
    w.NoTransactionOpen();
    MBTCPIPArgs.TransactionId = 0x01FF;
    const std::vector<Bytes>& replies = w.replies;
    w.OnTCP(server.Port());
    f->SenderTimerInterval_TCPIP_MODE = 120;
    for (int transaction = 1; transaction <= 2; ++transaction) w.Read("Сетевой адрес");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], (Bytes{0x01, 0xF7}));
    EXPECT_EQ(f->Sender_Timer->Interval(), 120u);
    EXPECT_FALSE(f->Modbus_NetTCPClient->Connected());

    // Each transaction: the reachability check without data, then the request alone.
    const std::vector<std::vector<Bytes>> connections = server.WaitForConnections(4);
    ASSERT_EQ(connections.size(), 4u);
    EXPECT_TRUE(connections[0].empty());
    EXPECT_EQ(connections[1], std::vector<Bytes>{Hex("00 02 00 00 00 06 F7 03 00 10 00 01")});
    EXPECT_TRUE(connections[2].empty());
    EXPECT_EQ(connections[3], std::vector<Bytes>{Hex("01 02 00 00 00 06 F7 03 00 10 00 01")});
}
