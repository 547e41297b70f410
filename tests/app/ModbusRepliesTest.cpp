// The checks a reply passes before its data is taken, and the texts of its faults.
#include "tests/app/MainWindowFixture.h"

namespace {

// A serial reply: the Modbus part with its CRC appended.
Bytes Rtu(const Bytes& part) {
    const Word crc = ModbusCRC16(part.data(), static_cast<Integer>(part.size()));
    // The low CRC byte goes first: for F7 03 02 00 F7 the CRC is 0xD731, so 31 D7 is appended.
    return Concat(part, {static_cast<Byte>(crc), static_cast<Byte>(crc >> 8)});
}
Bytes Rtu(const char* part) { return Rtu(Hex(part)); }

// A Modbus TCP reply with a consistent length field.
Bytes Tcp(Word transactionId, const char* part) {
    const Bytes p = Hex(part);
    // The two variable fields differ in byte order: the transaction id goes low byte first, the
    // length high byte first. The length counts the part alone, from the unit id on, so Tcp(1, "F7
    // 03 02 01 01") starts 01 00 00 00 00 05.
    return Concat({static_cast<Byte>(transactionId), static_cast<Byte>(transactionId >> 8), 0, 0,
                   static_cast<Byte>(p.size() >> 8), static_cast<Byte>(p.size())},
                  p);
}

// A UDP reply with a valid CRC; claimed replaces the Modbus length of the header.
Bytes Udp(Word serial, Word requestId, const Bytes& part, int claimed = -1) {
    // A negative claimed, the default, means the true size of the part. Zero or more is written as
    // given, so a row can announce 255 bytes while carrying two.
    const Byte length = static_cast<Byte>(claimed >= 0 ? claimed : static_cast<int>(part.size()));
    // The first two bytes only hold the place of the CRC. The total size in the header comes from
    // the real part even when claimed is given, so only the one-byte Modbus length is falsified. A
    // part of 5 bytes gives 0F 00 for 15, low byte first.
    Bytes d = Concat({0, 0, static_cast<Byte>(serial), static_cast<Byte>(serial >> 8),
                      static_cast<Byte>(requestId), static_cast<Byte>(requestId >> 8),
                      static_cast<Byte>(part.size() + 10), static_cast<Byte>((part.size() + 10) >> 8), 0x01,
                      length},
                     part);
    // The CRC skips its own two bytes and must be taken last, once header and part are in place.
    // It covers a false claimed too, so such a datagram gets past the CRC check and fails, if at
    // all, on its length.
    const Word crc = ModbusCRC16(d.data() + 2, static_cast<Integer>(d.size() - 2));
    d[0] = static_cast<Byte>(crc);
    d[1] = static_cast<Byte>(crc >> 8);
    return d;
}
Bytes Udp(Word serial, Word requestId, const char* part, int claimed = -1) {
    return Udp(serial, requestId, Hex(part), claimed);
}

// n bytes counting up from 1, as the data of a custom-function reply.
Bytes Counting(int n) {
    // Neighbouring bytes differ, so data taken from a wrong offset does not compare equal.
    Bytes b(n);
    for (int i = 0; i < n; ++i) b[i] = static_cast<Byte>(i + 1);
    return b;
}

const Byte Untouched = 0x77;  // RxDataLen before each parse

// One reply with the outcome expected of it, shared by the two table tests below. framing and
// funcCode describe the request being answered; the function byte in the reply may differ. A
// serNum of 0 accepts a UDP reply from any device, another value must equal the serial in its
// header.
struct ReplyCase {
    const char* what;
    Integer framing;
    Byte funcCode;
    Word serNum;
    Bytes reply;
    const char* failure;  // nullptr: the reply is accepted
    Bytes data;           // what RxData must start with when accepted
    // The count is stored before the data is checked against it: a count of 4 with three data
    // bytes is refused and still leaves 4. Archive replies carry no byte count and leave the field
    // as it was.
    int rxDataLen;        // RxDataLen after the parse
};

const char* const BadContent = "Ошибка Modbus: Неверное содержимое ответа";
const char* const UdpLength = "UDPSearch: Неверная длина пакета";
const char* const TcpLength = "Modbus TCP/IP: Неверная длина ответа";

// Some rows fix the order of the checks: the Modbus TCP row with length field 1 also has
// transaction 9 instead of 1, yet must fail on its length. Others sit at a limit: a UDP datagram
// of 11 bytes is too short for the 10-byte header, address and function, and a claim of 131 is one
// more than the 130 bytes that follow the header.
std::vector<ReplyCase> ReplyCases() {
    // Archive information is accepted at 16 bytes and refused at 15; an archive block is accepted
    // at 128 and refused at 127 and 129.
    const Bytes info16 = Counting(16);
    const Bytes block128 = Counting(128);
    return {
        // Serial frames.
        {"register value", RTUFrame, 3, 0, Hex("F7 03 02 00 F7 31 D7"), nullptr, Hex("00 F7"), 2},
        {"empty", RTUFrame, 3, 0, {}, "Modbus RTU: Ошибка приема кадра", {}, Untouched},
        {"one byte", RTUFrame, 3, 0, Hex("F7"), "Modbus RTU: Ошибка приема кадра", {}, Untouched},
        {"damaged CRC", RTUFrame, 3, 0, Hex("F7 03 02 00 F7 31 D6"), "Modbus RTU: Ошибка приема кадра", {},
         Untouched},
        {"other address", RTUFrame, 3, 0, Rtu("F6 03 02 00 F7"), "Modbus RTU: Неверный сетевой адрес в ответе",
         {}, Untouched},
        {"other function", RTUFrame, 3, 0, Rtu("F7 04 02 00 F7"), "Modbus RTU: Неверный номер функции в ответе",
         {}, Untouched},
        {"exception", RTUFrame, 3, 0, Hex("F7 83 02 20 C3"), "Ошибка Modbus: Неверный адрес данных", {},
         Untouched},
        {"exception of four bytes has no code", RTUFrame, 3, 0, Rtu("F7 83"), BadContent, {}, Untouched},
        {"read reply without byte count", RTUFrame, 3, 0, Rtu("F7 03"), BadContent, {}, Untouched},
        {"byte count 4 with three data bytes", RTUFrame, 3, 0, Rtu("F7 03 04 01 02 03"), BadContent, {}, 4},
        {"input registers", RTUFrame, 4, 0, Hex("F7 04 04 42 35 33 33 3D 18"), nullptr, Hex("42 35 33 33"), 4},
        {"write confirmed", RTUFrame, 6, 0, Rtu("F7 06 00 2A 00 EA"), nullptr, {}, 0},
        {"write registers confirmed", RTUFrame, 16, 0, Rtu("F7 10 10 00 00 02"), nullptr, {}, 0},
        {"archive information of 15 bytes", RTUFrame, 0x51, 0, Rtu(Concat(Hex("F7 51"), Counting(15))),
         BadContent, {}, Untouched},
        {"archive information of 16 bytes", RTUFrame, 0x51, 0, Rtu(Concat(Hex("F7 51"), info16)), nullptr,
         info16, Untouched},
        {"archive block of 127 bytes", RTUFrame, 0x53, 0, Rtu(Concat(Hex("F7 53"), Counting(127))), BadContent,
         {}, Untouched},
        {"archive block of 128 bytes", RTUFrame, 0x53, 0, Rtu(Concat(Hex("F7 53"), block128)), nullptr,
         block128, Untouched},
        {"archive block of 129 bytes", RTUFrame, 0x53, 0, Rtu(Concat(Hex("F7 53"), Counting(129))), BadContent,
         {}, Untouched},
        {"request function without a reply format", RTUFrame, 1, 0, Rtu("F7 01 01 00"), "Неверная функция ???",
         {}, Untouched},

        // Modbus TCP, request transaction 1.
        {"model over Modbus TCP", ModbusTCPFrame, 3, 0, Hex("01 00 00 00 00 05 F7 03 02 01 01"), nullptr,
         Hex("01 01"), 2},
        {"unit id and function byte are not compared", ModbusTCPFrame, 3, 0, Tcp(1, "05 04 02 01 01"), nullptr,
         Hex("01 01"), 2},
        {"other transaction", ModbusTCPFrame, 3, 0, Tcp(2, "F7 03 02 01 01"),
         "Modbus TCP/IP: Неверный номер транзакции", {}, Untouched},
        {"other protocol", ModbusTCPFrame, 3, 0, Hex("01 00 00 01 00 05 F7 03 02 01 01"),
         "Modbus TCP/IP: Неверный ID протокола", {}, Untouched},
        {"length field beyond the data", ModbusTCPFrame, 3, 0, Hex("01 00 00 00 00 06 F7 03 02 01 01"), TcpLength,
         {}, Untouched},
        {"length field 1, before the transaction is looked at", ModbusTCPFrame, 3, 0, Hex("09 00 00 00 00 01 F7"),
         TcpLength, {}, Untouched},
        {"length field 1 in eight bytes", ModbusTCPFrame, 6, 0, Hex("01 00 00 00 00 01 F7 06"), TcpLength, {},
         Untouched},
        {"header only", ModbusTCPFrame, 6, 0, Hex("01 00 00 00 00 00"), TcpLength, {}, Untouched},
        {"archive information without data", ModbusTCPFrame, 0x51, 0, Tcp(1, "F7 51"), BadContent, {},
         Untouched},
        {"archive block over Modbus TCP", ModbusTCPFrame, 0x53, 0,
         Concat(Hex("01 00 00 00 00 82 F7 53"), block128), nullptr, block128, Untouched},

        // UDP, request id 0x1234.
        {"reply from serial 1234", UDPSearchFrame, 3, 0, Hex("45 FC D2 04 34 12 0F 00 01 05 F7 03 02 01 01"),
         nullptr, Hex("01 01"), 2},
        {"11 bytes", UDPSearchFrame, 3, 0, Hex("45 FC D2 04 34 12 0F 00 01 05 F7"), UdpLength, {}, Untouched},
        {"damaged CRC", UDPSearchFrame, 3, 0, Hex("46 FC D2 04 34 12 0F 00 01 05 F7 03 02 01 01"),
         "UDPSearch: Неверный пакет", {}, Untouched},
        {"other serial", UDPSearchFrame, 3, 1000, Udp(1234, 0x1234, "F7 03 02 01 01"),
         "UDPSearch: Неверный сетевой адрес в ответе", {}, Untouched},
        {"other request", UDPSearchFrame, 3, 0, Udp(1234, 0x1235, "F7 03 02 01 01"),
         "UDPSearch: Неверный идентификатор запроса", {}, Untouched},
        {"12 bytes claiming 255", UDPSearchFrame, 3, 0, Udp(1234, 0x1234, "F7 03", 255), UdpLength, {}, Untouched},
        {"claim one beyond the datagram", UDPSearchFrame, 0x53, 0,
         Udp(1234, 0x1234, Concat(Hex("F7 53"), block128), 131), UdpLength, {}, Untouched},
        {"claim shorter than the datagram", UDPSearchFrame, 3, 0, Udp(1234, 0x1234, "F7 03 02 01 01 EE EE", 5),
         nullptr, Hex("01 01"), 2},
        {"address and function byte are not compared", UDPSearchFrame, 3, 1234, Udp(1234, 0x1234, "01 04 02 01 01"),
         nullptr, Hex("01 01"), 2},
        {"exception over UDP", UDPSearchFrame, 16, 0, Udp(1234, 0x1234, "F7 90 08"),
         "Ошибка доступа, неверный пароль", {}, Untouched},
        {"Modbus length 1", UDPSearchFrame, 6, 0, Udp(1234, 0x1234, "F7 06", 1), BadContent, {}, Untouched},
    };
}

// The record as the request of case C left it, and C's reply received into it.
void ReceiveCase(const ReplyCase& c) {
    // The parser judges a reply against these fields, so they must be in place before it runs.
    // Request id 0x1234 and transaction 1 are what the accepted UDP and Modbus TCP rows carry, as
    // 34 12 and 01 00.
    MBTCPIPArgs.FuncCode = c.funcCode;
    MBTCPIPArgs.SerNum = c.serNum;
    MBTCPIPArgs.RequestId = 0x1234;
    MBTCPIPArgs.TransactionId = 1;
    MBTCPIPArgs.RxDataLen = Untouched;
    Receive(c.reply);
}

}  // namespace

TEST_F(FrameLayerTest, EachReplyIsAcceptedOrFailsWithItsText) {
    for (const ReplyCase& c : ReplyCases()) {
        SCOPED_TRACE(c.what);
        form->Replies.clear();
        failures.clear();
        // RxData keeps its bytes from row to row, and neighbouring rows may expect the same data:
        // two Modbus TCP rows in succession want 01 01. Without the fill the second could match
        // what the first left behind.
        std::fill(std::begin(MBTCPIPArgs.RxData), std::end(MBTCPIPArgs.RxData), 0xAA);
        ReceiveCase(c);

        form->TakeReply(ParseModbusReply(c.framing));

        if (c.failure == nullptr) {
            EXPECT_EQ(applied(), 1u);
            // The streamed front() is evaluated only if the check fails, when the list has an
            // entry.
            EXPECT_TRUE(failures.empty()) << failures.front();
            EXPECT_EQ(Bytes(MBTCPIPArgs.RxData, MBTCPIPArgs.RxData + c.data.size()), c.data);
        } else {
            EXPECT_EQ(applied(), 0u);
            EXPECT_EQ(failures, std::vector<String>{c.failure});
        }
        EXPECT_EQ(MBTCPIPArgs.RxDataLen, c.rxDataLen);
    }
}

TEST_F(FrameLayerTest, ParsingAnswersTheWholeDataOrTheFaultWithoutCallingTheWindow) {
    for (const ReplyCase& c : ReplyCases()) {
        SCOPED_TRACE(c.what);
        form->Replies.clear();
        failures.clear();
        ReceiveCase(c);

        const TModbusReply reply = ParseModbusReply(c.framing);

        // Failing rows have empty data, so the comparison below also demands that a refused reply
        // hands over no bytes, even where its byte count was already stored.
        EXPECT_EQ(reply.Ok, c.failure == nullptr);
        EXPECT_EQ(reply.Fault, c.failure == nullptr ? "" : c.failure);
        // An archive function's data is all of it, whatever RxDataLen still holds.
        EXPECT_EQ(Bytes(reply.Data.begin(), reply.Data.end()), c.data);
        EXPECT_EQ(applied(), 0u);
        EXPECT_TRUE(failures.empty());
    }
}

TEST_F(FrameLayerTest, ExceptionCodesBecomeTheirTexts) {
    // An exception reply has the request's function with the top bit set, here 6 | 0x80 = 0x86,
    // and then one code byte. Codes 7, 9, 12, 0 and 0xFF have no text of their own and end in
    // their decimal number, so 0xFF must read 255 and not -1.
    const struct {
        Byte code;
        const char* text;
    } cases[] = {
        {1, "Ошибка Modbus: Неверная функция"},         {2, "Ошибка Modbus: Неверный адрес данных"},
        {3, "Ошибка Modbus: Неверное значение данных"}, {4, "Ошибка устройства"},
        {5, "Ошибка: ACKNOWLEDGE"},                     {6, "Устройство занято"},
        {8, "Ошибка доступа, неверный пароль"},         {10, "Шлюз: путь не доступен"},
        {11, "Шлюз: устройство не отвечает"},           {7, "Ошибка Modbus: 7"},
        {9, "Ошибка Modbus: 9"},                        {12, "Ошибка Modbus: 12"},
        {0, "Ошибка Modbus: 0"},                        {0xFF, "Ошибка Modbus: 255"},
    };
    MBTCPIPArgs.FuncCode = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        failures.clear();
        Receive(Rtu(Bytes{0xF7, 0x86, c.code}));
        form->TakeReply(ParseModbusReply(RTUFrame));
        EXPECT_EQ(failures, std::vector<String>{c.text});
        EXPECT_EQ(applied(), 0u);
    }
}

TEST_F(FrameLayerTest, UdpReplyToAnyDeviceKeepsTheRepliersSerial) {
    MBTCPIPArgs.FuncCode = 3;
    // With 0 the replier is known only from the reply itself: D2 04 in the header is 0x04D2, or
    // 1234.
    MBTCPIPArgs.SerNum = 0;
    MBTCPIPArgs.RequestId = 0x1234;
    Receive(Hex("45 FC D2 04 34 12 0F 00 01 05 F7 03 02 01 01"));
    form->TakeReply(ParseModbusReply(UDPSearchFrame));
    EXPECT_EQ(applied(), 1u);
    EXPECT_EQ(MBTCPIPArgs.ReplySerNum, 1234);

    // The serial is kept even when the reply is then refused for another device.
    MBTCPIPArgs.SerNum = 4321;
    failures.clear();
    // Parses the same received bytes again, with no new Receive, so only the wanted serial has
    // changed.
    form->TakeReply(ParseModbusReply(UDPSearchFrame));
    EXPECT_EQ(failures, std::vector<String>{"UDPSearch: Неверный сетевой адрес в ответе"});
    EXPECT_EQ(MBTCPIPArgs.ReplySerNum, 1234);
}

TEST_F(FrameLayerTest, ARequestAndItsEchoedReplyRoundTripInEveryFraming) {
    // What the builder sends, answered as an instrument would, passes the parser: the
    // two sides agree on every header field, including the advanced transaction id.
    MBTCPIPArgs.FuncCode = 6;
    MBTCPIPArgs.StartReg = 42;
    MBTCPIPArgs.TxData[0] = 0x00;
    MBTCPIPArgs.TxData[1] = 0xEA;
    // Not 0, so the UDP parser really compares the serial it finds in the echo.
    MBTCPIPArgs.SerNum = 1234;
    MBTCPIPArgs.RequestId = 0xBEEF;
    // Modbus TCP advances this to 0x8000 before sending, which changes both bytes: FF 7F becomes
    // 00 80. The parser must expect the advanced value for the echo to pass.
    MBTCPIPArgs.TransactionId = 0x7FFF;
    for (Integer framing : {RTUFrame, ModbusTCPFrame, UDPSearchFrame}) {
        SCOPED_TRACE(framing);
        ASSERT_TRUE(BuildModbusFrame(framing));
        Receive(SentFrame());  // a write is confirmed by an echo
        form->TakeReply(ParseModbusReply(framing));
    }
    // Nothing is cleared inside the loop, so this is one accepted reply for each of the three
    // framings.
    EXPECT_EQ(applied(), 3u);
    EXPECT_TRUE(failures.empty());
}
