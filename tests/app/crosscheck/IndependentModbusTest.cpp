// The frames this layer builds and accepts, compared with what an independent Modbus
// implementation sends and accepts. The other implementation talks to a small peer in
// this test over a pseudo-terminal (serial frames) or a loopback connection (Modbus
// TCP); the peer records each request and answers it as an instrument would.
// The platform's headers first: the other implementation's header defines TRUE and
// FALSE only where they are not defined yet.
#include "tests/app/MainWindowFixture.h"

#include <fcntl.h>
#include <modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace {

// Reads exactly count bytes, giving up after a silence no busy machine explains.
Bytes ReadBytes(int fd, size_t count) {
    Bytes got;
    while (got.size() < count) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) break;
        Byte buf[512];
        const ssize_t n = read(fd, buf, std::min(sizeof buf, count - got.size()));
        if (n <= 0) break;
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

// The Modbus part of an instrument's answer to a request's Modbus part: two bytes of
// register value 0x00F7 for reads, the echo of register and value or count for writes.
Bytes AnswerPart(const Bytes& request) {
    const Byte fc = request.at(1);
    if (fc == 3 || fc == 4) return {request[0], fc, 0x02, 0x00, 0xF7};
    return Bytes(request.begin(), request.begin() + 6);
}

Bytes WithCrc(Bytes part) {
    const Word crc = ModbusCRC16(part.data(), static_cast<Integer>(part.size()));
    part.push_back(static_cast<Byte>(crc));
    part.push_back(static_cast<Byte>(crc >> 8));
    return part;
}

struct RequestCase {
    const char* what;
    Byte funcCode;
    Word reg, count;
    Bytes payload;
    std::function<int(modbus_t*)> call;  // the same request through the other implementation
};

const uint16_t IpRegisters[] = {0xA8C0, 0xFE00};

std::vector<RequestCase> Cases() {
    static uint16_t values[4];
    return {
        {"read holding", 3, 16, 1, {}, [](modbus_t* m) { return modbus_read_registers(m, 16, 1, values); }},
        {"read input", 4, 1034, 1, {}, [](modbus_t* m) { return modbus_read_input_registers(m, 1034, 1, values); }},
        {"write one", 6, 42, 1, {0x00, 0xEA}, [](modbus_t* m) { return modbus_write_register(m, 42, 234); }},
        {"write several", 16, 4096, 2, {0xA8, 0xC0, 0xFE, 0x00},
         [](modbus_t* m) { return modbus_write_registers(m, 4096, 2, IpRegisters); }},
    };
}

Bytes BuildOurs(const RequestCase& c, Integer framing) {
    MBTCPIPArgs.FuncCode = c.funcCode;
    MBTCPIPArgs.StartReg = c.reg;
    MBTCPIPArgs.RegCount = c.count;
    std::copy(c.payload.begin(), c.payload.end(), MBTCPIPArgs.TxData);
    MBTCPIPArgs.TxDataLen = static_cast<Byte>(c.payload.size());
    EXPECT_TRUE(BuildModbusFrame(framing));
    return SentFrame();
}

class IndependentModbus : public FrameLayerTest {};

}  // namespace

TEST_F(IndependentModbus, SerialRequestsAndReplyAgree) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    modbus_t* ctx = modbus_new_rtu(ptsname(master), 9600, 'N', 8, 1);
    ASSERT_NE(ctx, nullptr);
    modbus_set_slave(ctx, 247);
    modbus_set_response_timeout(ctx, 60, 0);  // the peer thread answers when it is scheduled
    ASSERT_EQ(modbus_connect(ctx), 0);

    for (const RequestCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const Bytes ours = BuildOurs(c, RTUFrame);
        Bytes theirs;
        std::thread peer([&] {
            theirs = ReadBytes(master, ours.size());
            if (theirs.size() < 2) return;
            const Bytes reply = WithCrc(AnswerPart(Bytes(theirs.begin(), theirs.end() - 2)));
            EXPECT_EQ(write(master, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
        });
        const int rc = c.call(ctx);
        peer.join();
        EXPECT_EQ(theirs, ours);
        EXPECT_EQ(rc, static_cast<int>(c.count));  // the other side took our CRC and framing

        // The answer the peer gave passes this layer's checks too.
        Receive(WithCrc(AnswerPart(Bytes(ours.begin(), ours.end() - 2))));
        form->Replies.clear();
        form->TakeReply(ParseModbusReply(RTUFrame));
        EXPECT_EQ(applied(), 1u);
        EXPECT_TRUE(failures.empty());
        if (c.funcCode == 3 || c.funcCode == 4) {
            EXPECT_EQ(Bytes(MBTCPIPArgs.RxData, MBTCPIPArgs.RxData + 2), Hex("00 F7"));
        }
    }
    modbus_close(ctx);
    modbus_free(ctx);
    close(master);
}

TEST_F(IndependentModbus, ModbusTcpRequestsAgreeApartFromTheTransactionByteOrder) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);

    modbus_t* ctx = modbus_new_tcp("127.0.0.1", ntohs(addr.sin_port));
    ASSERT_NE(ctx, nullptr);
    modbus_set_slave(ctx, 247);
    modbus_set_response_timeout(ctx, 60, 0);  // the peer thread answers when it is scheduled
    ASSERT_EQ(modbus_connect(ctx), 0);
    const int conn = accept(listener, nullptr, nullptr);
    ASSERT_GE(conn, 0);

    for (const RequestCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const Bytes ours = BuildOurs(c, ModbusTCPFrame);
        Bytes theirs;
        std::thread peer([&] {
            theirs = ReadBytes(conn, ours.size());
            if (theirs.size() < 8) return;
            const Bytes part = AnswerPart(Bytes(theirs.begin() + 6, theirs.end()));
            Bytes reply = {theirs[0], theirs[1], 0, 0, 0, static_cast<Byte>(part.size())};
            reply.insert(reply.end(), part.begin(), part.end());
            EXPECT_EQ(write(conn, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
        });
        const int rc = c.call(ctx);
        peer.join();
        ASSERT_EQ(theirs.size(), ours.size());
        EXPECT_EQ(Bytes(theirs.begin() + 2, theirs.end()), Bytes(ours.begin() + 2, ours.end()));
        EXPECT_EQ(rc, static_cast<int>(c.count));
    }
    modbus_close(ctx);
    modbus_free(ctx);
    close(conn);
    close(listener);
}
