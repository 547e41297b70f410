// The CRC and the frames built for each transport.
#include <cstring>

#include "tests/app/MainWindowFixture.h"

TEST(ModbusCrc, MatchesTheStandardCheckValueAndStartsAtAllOnes) {
    const char* digits = "123456789";
    EXPECT_EQ(ModbusCRC16(reinterpret_cast<const Byte*>(digits), 9), 0x4B37);
    // With no bytes the start value comes back, and the null pointer is not read.
    EXPECT_EQ(ModbusCRC16(nullptr, 0), 0xFFFF);
    const Byte frame[] = {0xF7, 0x03, 0x02, 0x00, 0xF7, 0x31, 0xD7};
    EXPECT_EQ(ModbusCRC16(frame, 7), 0);  // a frame with its CRC appended checks to zero
}

namespace {
// One request and the bytes it must turn into. payload is hex text for TxData, while password is
// plain text whose characters go into the frame.
struct RequestCase {
    const char* what;
    Integer framing;
    Byte funcCode;
    // Wider than the 16-bit fields of the frame: 0x50010 must go out as 00 10 and 0x30001 as 00
    // 01.
    Cardinal startReg, regCount;
    const char* payload;
    const char* password;
    Word serNum, requestId, transactionId;
    const char* expected;
    // Only the Modbus TCP rows advance the counter, which wraps from 0xFFFF to 0; the UDP rows
    // send requestId instead and leave it at 7.
    Word transactionIdAfter;
};

const Word Unused = 0;  // for header fields a case does not use

// A password goes between address and function as 0x40, its length, its characters and a zero
// byte, so "AB" gives 40 02 41 42 00 and adds 5 bytes. Those count in the Modbus TCP length: 6
// becomes 11, or 00 0B. The UDP size field counts the whole datagram, low byte first: 10 + 6 = 16,
// or 10 00.
const RequestCase RequestCases[] = {
    {"read holding", RTUFrame, 3, 16, 1, "", "", Unused, Unused, Unused,
     "F7 03 00 10 00 01 91 59", 0},
    {"only the low 16 bits of register and count", RTUFrame, 3, 0x50010, 0x30001, "", "", Unused, Unused, Unused,
     "F7 03 00 10 00 01 91 59", 0},
    {"read with password", RTUFrame, 3, 16, 1, "", "AB", Unused, Unused, Unused,
     "F7 40 02 41 42 00 03 00 10 00 01 27 DA", 0},
    {"password cut to the field's six characters", RTUFrame, 3, 16, 1, "", "ABCDEFGH", Unused, Unused, Unused,
     "F7 40 06 41 42 43 44 45 46 00 03 00 10 00 01 8B 2C", 0},
    {"write one register", RTUFrame, 6, 42, 1, "00 EA", "", Unused, Unused, Unused,
     "F7 06 00 2A 00 EA 3D 1B", 0},
    {"write registers", RTUFrame, 16, 4096, 2, "A8 C0 FE 00", "", Unused, Unused, Unused,
     "F7 10 10 00 00 02 04 A8 C0 FE 00 43 D8", 0},
    {"archive range", RTUFrame, 0x50, 0, 0, "12 34 00 00 00 00 FF FF FF 7F", "", Unused, Unused, Unused,
     "F7 50 12 34 00 00 00 00 FF FF FF 7F 15 63", 0},
    {"archive information", RTUFrame, 0x51, 0, 0, "12 34", "", Unused, Unused, Unused, "F7 51 12 34 6E F6", 0},
    {"archive block selection", RTUFrame, 0x52, 0, 0, "12 34 05 00", "", Unused, Unused, Unused,
     "F7 52 12 34 05 00 EB 76", 0},
    {"archive block", RTUFrame, 0x53, 0, 0, "12 34", "", Unused, Unused, Unused, "F7 53 12 34 CF 36", 0},
    {"Modbus TCP, counter advanced first and sent low byte first", ModbusTCPFrame, 3, 16, 1, "", "", Unused, Unused,
     0, "01 00 00 00 00 06 F7 03 00 10 00 01", 1},
    {"Modbus TCP counter wraps", ModbusTCPFrame, 3, 16, 1, "", "", Unused, Unused, 0xFFFF,
     "00 00 00 00 00 06 F7 03 00 10 00 01", 0},
    {"Modbus TCP with password", ModbusTCPFrame, 3, 16, 1, "", "AB", Unused, Unused, 0x1233,
     "34 12 00 00 00 0B F7 40 02 41 42 00 03 00 10 00 01", 0x1234},
    {"UDP to the default serial", UDPSearchFrame, 3, 0, 1, "", "", 65535, 0x1234, 7,
     "D8 29 FF FF 34 12 10 00 01 06 F7 03 00 00 00 01", 7},
    {"UDP to any device", UDPSearchFrame, 3, 0, 1, "", "", 0, 0x1234, 7,
     "73 28 00 00 34 12 10 00 01 06 F7 03 00 00 00 01", 7},
};
}  // namespace

TEST_F(FrameLayerTest, RequestsAreFramedByteForByte) {
    for (const RequestCase& c : RequestCases) {
        SCOPED_TRACE(c.what);
        MBTCPIPArgs.FuncCode = c.funcCode;
        MBTCPIPArgs.StartReg = c.startReg;
        MBTCPIPArgs.RegCount = c.regCount;
        const Bytes payload = Hex(c.payload);
        std::copy(payload.begin(), payload.end(), MBTCPIPArgs.TxData);
        // TxData keeps the bytes of earlier, longer payloads, so the length has to be set with
        // each row.
        MBTCPIPArgs.TxDataLen = static_cast<Byte>(payload.size());
        MBTCPIPArgs.SerNum = c.serNum;
        MBTCPIPArgs.RequestId = c.requestId;
        MBTCPIPArgs.TransactionId = c.transactionId;
        password = c.password;

        EXPECT_TRUE(BuildModbusFrame(c.framing));
        EXPECT_EQ(SentFrame(), Hex(c.expected));
        EXPECT_EQ(MBTCPIPArgs.TransactionId, c.transactionIdAfter);
    }
    EXPECT_TRUE(failures.empty());
}

namespace {
struct LimitCase {
    Integer framing;
    Byte funcCode;
    // For function 16 the frame adds 9 bytes to the payload over RTU, 13 over Modbus TCP and 17
    // over UDP, so 247, 243 and 239 bytes each come to 256. Six password characters add 9 more,
    // three of them for the bytes around the text, which leaves 238.
    int payloadSize;
    const char* password;
    int expectedTxLen;  // 0: refused
};

// The longest write that still fits the 256-byte buffer in each framing, and one more.
const LimitCase LimitCases[] = {
    {RTUFrame, 16, 247, "", 256},       {RTUFrame, 16, 248, "", 0},
    {RTUFrame, 16, 238, "123456", 256}, {RTUFrame, 16, 239, "123456", 0},
    {ModbusTCPFrame, 16, 243, "", 256}, {ModbusTCPFrame, 16, 244, "", 0},
    {UDPSearchFrame, 16, 239, "", 256}, {UDPSearchFrame, 16, 240, "", 0},
    {UDPSearchFrame, 0x53, 255, "", 0}, {RTUFrame, 0x5F, 252, "", 256},
};
}  // namespace

TEST_F(FrameLayerTest, AFrameLongerThanTheBufferIsRefusedAndNotCounted) {
    for (const LimitCase& c : LimitCases) {
        SCOPED_TRACE(testing::Message() << "framing " << c.framing << " function " << int(c.funcCode)
                                        << " payload " << c.payloadSize);
        failures.clear();
        MBTCPIPArgs.FuncCode = c.funcCode;
        // An odd payload is halved downwards, 247 to 123; only the length of the frame is checked
        // here, not its bytes.
        MBTCPIPArgs.RegCount = c.payloadSize / 2;
        MBTCPIPArgs.TxDataLen = static_cast<Byte>(c.payloadSize);
        MBTCPIPArgs.TransactionId = 5;
        // A value no row expects, so the 0 of a refused request must have been written by the
        // call.
        MBTCPIPArgs.TxLen = 99;
        password = c.password;

        const bool built = form->FrameRequest(c.framing);
        EXPECT_EQ(built, c.expectedTxLen != 0);
        EXPECT_EQ(MBTCPIPArgs.TxLen, c.expectedTxLen);
        if (built) {
            EXPECT_TRUE(failures.empty());
        } else {
            EXPECT_EQ(failures, std::vector<String>{"Ошибка: слишком длинный запрос"});
            // Matters for the Modbus TCP row with 244 bytes: a counter advanced before the length
            // check would read 6 here.
            EXPECT_EQ(MBTCPIPArgs.TransactionId, 5);
        }
    }
}

TEST_F(FrameLayerTest, AFunctionCodeWithoutAFrameIsNotSent) {
    // These codes have no request layout, and the zero TxLen below leaves nothing to send. 0x54
    // lies just past the archive functions 0x50 to 0x53.
    for (Byte code : {1, 5, 0x54}) {
        failures.clear();
        MBTCPIPArgs.FuncCode = code;
        EXPECT_FALSE(form->FrameRequest(RTUFrame));
        EXPECT_EQ(MBTCPIPArgs.TxLen, 0);
        EXPECT_EQ(failures, std::vector<String>{"Неверная функция ???"});
    }
}
