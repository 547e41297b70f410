// The client polling over TCP: a server of an independent Modbus implementation and a
// simulated instrument on loopback addresses of their own, one of its instruments
// reached by name, in Modbus TCP framing and with RTU frames over TCP.
// The platform's headers first: the other implementation's header defines TRUE and
// FALSE only where they are not defined yet.
#include "platform/ui/TimerComponent.h"
#include "tests/app/FrameBytes.h"
#include "tests/app/SimulatedInstrument.h"
#include "tests/app/client/ClientFixture.h"

#include <arpa/inet.h>
#include <modbus.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <thread>

namespace {

// A transmitter's registers in an independent server on 127.0.0.12: readings 38.6 %
// and 21.5 °C, inputs 38..47 as 5D 01, set points 55.5 / 45 / 35 / 25 and a
// characteristic; it keeps every request it is sent.
class ClientPollPeer {
public:
    ClientPollPeer() {
        FContext = modbus_new_tcp("127.0.0.12", 0);
        FMapping = modbus_mapping_new(0, 64, 1024, 64);
        PutSingle(FMapping->tab_input_registers, 22, 38.6f);
        PutSingle(FMapping->tab_input_registers, 34, 21.5f);
        const Byte inputs[2] = {0x5D, 0x01};
        for (int i = 0; i < 10; ++i) FMapping->tab_input_bits[38 + i] = (inputs[i / 8] >> (i % 8)) & 1;
        const float setPoints[] = {55.5f, 45, 35, 25};
        for (int i = 0; i < 4; ++i) PutSingle(FMapping->tab_registers, 784 + 2 * i, setPoints[i]);
        const float characteristic[] = {10, 12, 90, 0, 0, 0, 88, 0, 0, 100, 100};
        for (int i = 0; i < 11; ++i) PutSingle(FMapping->tab_registers, 68 + 2 * i, characteristic[i]);
        FListen = modbus_tcp_listen(FContext, 4);
        sockaddr_in at{};
        socklen_t len = sizeof at;
        getsockname(FListen, reinterpret_cast<sockaddr*>(&at), &len);
        FPort = ntohs(at.sin_port);
        FThread = std::thread([this] { Serve(); });
    }
    ~ClientPollPeer() {
        shutdown(FListen, SHUT_RDWR);
        FThread.join();
        close(FListen);
        modbus_mapping_free(FMapping);
        modbus_free(FContext);
    }
    unsigned short Port() const { return FPort; }
    std::vector<Bytes> Requests() {
        std::lock_guard<std::mutex> lock(FMutex);
        return FRequests;
    }

private:
    static void PutSingle(uint16_t* Table, int Register, float Value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &Value, 4);
        Table[Register] = static_cast<uint16_t>(bits >> 16);
        Table[Register + 1] = static_cast<uint16_t>(bits);
    }
    void Serve() {
        for (;;) {
            const int c = accept(FListen, nullptr, nullptr);
            if (c < 0) return;
            modbus_set_socket(FContext, c);
            uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
            int got;
            while ((got = modbus_receive(FContext, query)) > 0) {
                {
                    std::lock_guard<std::mutex> lock(FMutex);
                    FRequests.emplace_back(query, query + got);
                }
                modbus_reply(FContext, query, got, FMapping);
            }
            close(c);
        }
    }

    modbus_t* FContext = nullptr;
    modbus_mapping_t* FMapping = nullptr;
    int FListen = -1;
    unsigned short FPort = 0;
    std::thread FThread;
    std::mutex FMutex;
    std::vector<Bytes> FRequests;
};

void PollOverTCP(TZUVClientSettings& Block, Integer Address, std::array<Byte, 4> IP, int Port) {
    TZUVDeviceSettings& d = Block.Device(Address);
    d.Polled = 1;
    d.Shown = 1;
    d.IPAddress = IP;
    d.Port = static_cast<Word>(Port);
}

// The simulator's log lines holding Text, once Count of them have been read (or the
// log stays silent).
size_t SimulatorLinesOf(SimulatedInstrument& Sim, const std::string& Text, size_t Count) {
    for (size_t from = 0; Sim.CountLines(Text) < Count; from = Sim.Lines().size())
        if (Sim.WaitForLine(Text, from).empty()) break;
    return Sim.CountLines(Text);
}

}  // namespace

TEST(ClientTCPPoll, EachDeviceIsReachedAtItsOwnAddressInEitherFraming) {
    setenv("NET_LOOPBACK_ONLY", "1", 1);
    setenv("NET_HOSTS", "zuv-3001=127.0.0.40", 1);
    SimulatedInstrument sim({"--tcp", "127.0.0.40:0", "--instrument", "zuv-03.e,address=40", "--instrument",
                             "zuv-03.e,address=41"});
    ClientPollPeer peer;
    for (Byte framing : {1, 0}) {
        SCOPED_TRACE(int(framing));
        StartedClient s;
        s.main->SenderTimerInterval_TCPIP_MODE = 120;
        auto block = s.EmptyBlock();
        block->ConnMode = ModbusTCPMode;
        block->MBTCPIP_RTU = framing;
        // The independent server speaks Modbus TCP framing only.
        if (framing == 1) PollOverTCP(*block, 12, {127, 0, 0, 12}, peer.Port());
        PollOverTCP(*block, 40, {127, 0, 0, 40}, sim.TcpPort());
        PollOverTCP(*block, 41, {0, 0, 0, 0}, sim.TcpPort());
        SetFieldText(block->Device(41).DomainName, "zuv-3001");
        ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));
        EXPECT_EQ(s.main->MBTCPIP_RTU, framing == 1);
        s.client->ZUVClient_ZEVButtonPanelButtonClick(nullptr, nullptr, StartPollButton);
        for (int guard = 0; guard < 20000 && s.client->ClientArchive->RecordCount < 3; ++guard) s.app.Advance(10);
        s.client->ZUVClient_ZEVButtonPanelButtonClick(nullptr, nullptr, StopPollButton);

        const TClientArchive& archive = *s.client->ClientArchive;
        ASSERT_EQ(archive.RecordCount, 2);
        EXPECT_EQ(s.client->ZUVWorkListPoll_Timer->Interval(), 120u);
        for (const TClientArchiveRecord& record : archive.Records)
            for (size_t i = 0; i < record.Samples.size(); ++i)
                EXPECT_EQ(record.Samples[i].Status & 0x80u, 0u) << i << ": " << s.client->PollList[i]->ErrorText;
        // Both instruments of the simulator, the second through its name.
        const std::string unitOf40 = framing == 1 ? "00 00 00 06 28 04 00 16 00 02" : "<- 28 04 00 16 00 02 ";
        const std::string unitOf41 = framing == 1 ? "00 00 00 06 29 04 00 16 00 02" : "<- 29 04 00 16 00 02 ";
        EXPECT_EQ(SimulatorLinesOf(sim, unitOf40, 2), 2u);
        EXPECT_EQ(SimulatorLinesOf(sim, unitOf41, 2), 2u);
        EXPECT_EQ(s.client->ZUVClientSettings.Device(41).RHUpper, 50.0f);
        if (framing == 0) continue;
        const std::vector<Bytes> requests = peer.Requests();
        ASSERT_EQ(requests.size(), 8u);  // 5 steps, then 3
        EXPECT_EQ(Bytes(requests[0].begin() + 2, requests[0].end()), Hex("00 00 00 06 0C 04 00 16 00 02"));
        EXPECT_EQ(Bytes(requests[4].begin() + 2, requests[4].end()), Hex("00 00 00 06 0C 03 00 44 00 16"));
        EXPECT_EQ(archive.Records[0].Samples[0].Humidity, 38.6f);
        EXPECT_EQ(archive.Records[1].Samples[0].Status, 0x5Du);
        EXPECT_EQ(s.client->ZUVClientSettings.Device(12).RHUpper, 55.5f);
    }
    unsetenv("NET_HOSTS");
}
