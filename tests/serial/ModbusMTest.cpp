// The Modbus RTU master on one end of a pseudo-terminal pair, with the test playing the
// slave at the other end; the layer's clock drives the polling and reply timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/ModbusCrc.h"
#include "platform/comm/CommApi.h"
#include "serial/ModbusM.h"
#include "tests/serial/SocatPorts.h"
#include "tests/support/HeadlessApp.h"

namespace {

using Bytes = std::vector<Byte>;

// The range constructor takes the length from the iterators, so zero bytes inside a frame are kept
// rather than ending the text.
std::string Text(const Bytes& B) { return std::string(B.begin(), B.end()); }

// A frame with the CRC appended as the configurator's own routine computes it.
Bytes WithCrc(Bytes Frame) {
    const Word crc = ModbusCRC16(Frame.data(), static_cast<Integer>(Frame.size()));
    // The CRC goes out low byte first: for 01 01 00 00 00 0A it is 0x0DBC, so BC and then 0D
    // follow. It is computed before the first push_back, which would otherwise change the size it
    // covers.
    Frame.push_back(static_cast<Byte>(crc));
    Frame.push_back(static_cast<Byte>(crc >> 8));
    return Frame;
}

// The position in this array is the error code: the tests look up the text they expect as
// kTexts[code], so inserting or reordering entries shifts the codes.
const String kTexts[12] = {
    " 00-No Hay Error",
    " Неверная функция",
    " Недопустимый адрес",
    "  ",
    " 04-Error de trabajo del esclavo",
    " 05-El esclavo requiere m\xE1s tiempo",
    " 06-El esclavo est\xE1 ocupado y no atiende al query",
    " Таймаут",
    " 08-Error de acceso a memoria del esclavo",
    " Ошибка приема кадра",
    " 10-Controlador ocupado",
    " 11-Puerto no iniciado",
};

// One call of OnError: the master's code at that moment with the text it passed. The defaulted
// comparison lets whole vectors be compared, which checks the number and order of errors too.
struct Reported {
    int code;
    String text;
    bool operator==(const Reported&) const = default;
};
// Used by the test library when a comparison fails. It prints the code alone, so two entries that
// differ only in their text look the same in the output.
std::ostream& operator<<(std::ostream& Out, const Reported& R) { return Out << R.code; }

// Members are built in this order and destroyed in reverse. The slave end needs the port pair to
// exist, and the master's handlers write to errors and responses, so those have to outlive
// FMaster, which is declared last.
struct ModbusFixture : ::testing::Test {
    HeadlessApp app;
    SocatPorts ports{{{2, true}}};  // the master's default port
    PeerEnd slave{ports.Device(2) + "-peer"};
    std::vector<Reported> errors;
    std::vector<Bytes> responses;

    // Makes the master the fixture watches.
    template <class T = TModbusM>
    T* Make() {
        auto owned = std::make_unique<T>(nullptr);
        T* made = owned.get();
        // The handler captures the raw pointer to ask for the code while the error is being
        // reported. The pointer stays valid because FMaster takes ownership of the same object
        // below.
        made->OnError = [this, made](TObject*, const String& Text) { errors.push_back({made->ErrorCode(), Text}); };
        made->OnResponseReady = [this, made](TObject*) { responses.push_back(made->ResponseData()); };
        FMaster = std::move(owned);
        // The pointer keeps the type asked for, so a test can reach members that a derived master
        // adds, which Master() does not show.
        return made;
    }
    TModbusM& Master() { return *FMaster; }

    // Sends a request to slave 1 at offset 0. Data replaces whatever the previous request left in
    // RequestData, so a read asked for without data starts with an empty block.
    void Ask(Byte Function, Word Quantity, Bytes Data = {}) {
        Master().SetSlaveId(1);
        Master().SetFunctionCode(Function);
        Master().SetOffset(0);
        Master().SetQuantity(Quantity);
        Master().RequestData() = std::move(Data);
        Master().Query();
    }
    // Takes the bytes out of the slave's end as well as returning them, so a test that runs
    // several requests calls it for each one to have the next frame start at the front.
    Bytes Sent(std::size_t Count) {
        const std::string got = slave.Read(Count);
        return Bytes(got.begin(), got.end());
    }
    // Moves the layer's clock on and runs the timers that fall due.
    void Pass(int Ms) {
        // The clock has to move first: ProcessMessages then finds the timers that have become due.
        app.TestClock().Advance(Ms);
        app.App().ProcessMessages();
    }
    // The slave's bytes, read by the master's next poll once they have reached its port.
    void Reply(const Bytes& B) {
        // The bytes travel through the pseudo-terminal in real time, while the master polls on the
        // test's clock. Waiting for them before Pass makes the poll find them all. A reply
        // therefore costs 100 ms of test time, which the time-out tests count in.
        slave.Write(Text(B));
        WaitForInput(B.size());
        Pass(100);
    }
    void WaitForInput(std::size_t Count) {
        // Real time, not the test's clock, which stands still here. ClearCommError tells how many
        // bytes are queued without taking them, so the master can still read them.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            DWORD lineErrors = 0;
            COMSTAT stat;
            ClearCommError(Master().ComHandle(), &lineErrors, &stat);
            if (stat.cbInQue >= Count) return;
            if (std::chrono::steady_clock::now() > limit) {
                ADD_FAILURE() << "the bytes did not reach the master";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Destroyed first: the master lets go of its port before the port goes.
    std::unique_ptr<TModbusM> FMaster;
};

}  // namespace

TEST(ModbusCrc, MatchesTheConfiguratorsRoutine) {
    for (const Bytes& data : {Bytes{}, Bytes{0x01}, Bytes{0x01, 0x01, 0x00, 0x00, 0x00, 0x0A},
                              Bytes{0xFF, 0x00, 0x80, 0x7F, 0x55, 0xAA, 0x12, 0x34, 0x56}}) {
        // The two routines take different lengths: ModbusCrc16 gets the whole frame and leaves out
        // its last two bytes, ModbusCRC16 gets just the data. With empty data the first sees a
        // frame of 2 bytes and the second a length of 0.
        Bytes frame = data;
        frame.insert(frame.end(), {0xEE, 0xEE});  // where the CRC goes: not part of it
        EXPECT_EQ(ModbusCrc16(frame.data(), static_cast<Integer>(frame.size())),
                  ModbusCRC16(data.data(), static_cast<Integer>(data.size())));
    }
}

TEST_F(ModbusFixture, RequestsGoOutAsFramesAndValidRepliesBringTheirData) {
    struct Case {
        const char* what;
        Byte function;
        Word quantity;
        // Bytes in one register. With 4, a quantity of 1 brings four data bytes, as in the
        // four-byte register case.
        Byte dim;
        Bytes data, request, reply, response;
    };
    // Ten coils take two bytes, hence the byte count 02. The first two requests spell out their
    // CRC, so they do not depend on the routine WithCrc calls. For the writes, the response is the
    // two bytes before the reply's CRC: the value for functions 5 and 6, the quantity for 15 and
    // 16. The third data byte of the coil write, 0x99, must not go out.
    const Case cases[] = {
        {"read 10 coils", 1, 10, 2, {},
         {0x01, 0x01, 0x00, 0x00, 0x00, 0x0A, 0xBC, 0x0D},
         WithCrc({0x01, 0x01, 0x02, 0xA5, 0x01}), {0xA5, 0x01}},
        {"write 10 coils", 15, 10, 2, {0xFF, 0x03},
         {0x01, 0x0F, 0x00, 0x00, 0x00, 0x0A, 0x02, 0xFF, 0x03, 0xE4, 0xC9},
         WithCrc({0x01, 0x0F, 0x00, 0x00, 0x00, 0x0A}), {0x00, 0x0A}},
        {"read 2 input registers", 4, 2, 2, {},
         WithCrc({0x01, 0x04, 0x00, 0x00, 0x00, 0x02}),
         WithCrc({0x01, 0x04, 0x04, 0x00, 0x01, 0x00, 0x02}), {0x00, 0x01, 0x00, 0x02}},
        {"read 1 four-byte register", 3, 1, 4, {},
         WithCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x01}),
         WithCrc({0x01, 0x03, 0x04, 0x0A, 0x0B, 0x0C, 0x0D}), {0x0A, 0x0B, 0x0C, 0x0D}},
        {"write a coil", 5, 0, 2, {0xFF, 0x00, 0x99},
         WithCrc({0x01, 0x05, 0x00, 0x00, 0xFF, 0x00}),
         WithCrc({0x01, 0x05, 0x00, 0x00, 0xFF, 0x00}), {0xFF, 0x00}},
        {"write a register", 6, 0, 2, {0x12, 0x34},
         WithCrc({0x01, 0x06, 0x00, 0x00, 0x12, 0x34}),
         WithCrc({0x01, 0x06, 0x00, 0x00, 0x12, 0x34}), {0x12, 0x34}},
        {"write 2 registers", 16, 2, 2, {0x00, 0x01, 0x00, 0x02},
         WithCrc({0x01, 0x10, 0x00, 0x00, 0x00, 0x02, 0x04, 0x00, 0x01, 0x00, 0x02}),
         WithCrc({0x01, 0x10, 0x00, 0x00, 0x00, 0x02}), {0x00, 0x02}},
    };
    Make();
    ASSERT_TRUE(Master().Connect());
    // The cases share one connected master, so each must leave it idle: a request made while
    // another waits is refused with error 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        responses.clear();
        Master().SetRegisterDim(c.dim);
        Ask(c.function, c.quantity, c.data);
        EXPECT_TRUE(Master().Busy());
        EXPECT_EQ(Sent(c.request.size()), c.request);
        Reply(c.reply);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(responses, std::vector<Bytes>{c.response});
        EXPECT_FALSE(Master().Busy());
    }
}

TEST_F(ModbusFixture, RequestsThatCannotBeBuiltAreRefusedAndNothingIsSent) {
    struct Case {
        const char* what;
        Byte function;
        Word quantity;
        Byte dim;
        std::size_t dataBytes;
        int error;
    };
    // The last two cases bring all their data (124 x 2 = 248 bytes, and 1969 coils in 247 bytes),
    // so it is the quantity that is refused. The other cases with error 3 are short of data: 3
    // registers need 6 bytes and get 5.
    const Case cases[] = {
        {"function 7", 7, 1, 2, 0, 1},
        {"function 0", 0, 1, 2, 0, 1},
        {"coil without its 2 bytes", 5, 0, 2, 1, 3},
        {"register without its bytes", 6, 0, 4, 3, 3},
        {"10 coils from 1 byte", 15, 10, 2, 1, 3},
        {"3 registers from 5 bytes", 16, 3, 2, 5, 3},
        {"124 registers", 16, 124, 2, 248, 3},
        {"1969 coils", 15, 1969, 2, 247, 3},
    };
    Make();
    ASSERT_TRUE(Master().Connect());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        Master().SetRegisterDim(c.dim);
        Ask(c.function, c.quantity, Bytes(c.dataBytes, 0x11));
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        EXPECT_EQ(errors, (std::vector<Reported>{{c.error, kTexts[c.error]}}));
        EXPECT_FALSE(Master().Busy());
    }
    // The largest block goes out whole: the first bytes the slave sees are its frame.
    errors.clear();
    // The register size is still 2 from the last case, so 123 registers need 246 bytes. The frame
    // is 7 bytes of header, 246 of data and 2 of CRC: 255. The slave's end has not been read
    // before, so a byte from a refused request would appear at its front.
    Ask(16, 123, Bytes(246, 0x22));
    const Bytes frame = Sent(255);
    ASSERT_EQ(frame.size(), 255u);
    EXPECT_EQ(frame[1], 16);
    EXPECT_EQ(frame[4] << 8 | frame[5], 123);
    EXPECT_EQ(frame[6], 246);
    EXPECT_EQ(frame, WithCrc(Bytes(frame.begin(), frame.end() - 2)));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ModbusFixture, RepliesAreCheckedBeforeTheyAreTrusted) {
    struct Case {
        const char* what;
        Bytes reply;
        int error;  // -1: a valid reply
    };
    // An exception reply has the top bit set in the function, 0x83 for 3, and its code becomes the
    // error of the same number; the gateway's 0x0A is reported as 4. The replies of the wrong
    // length or function carry a valid CRC, so it is not the CRC check that rejects them.
    const Case cases[] = {
        {"valid", WithCrc({0x01, 0x03, 0x02, 0x00, 0x2A}), -1},
        {"illegal address", {0x01, 0x83, 0x02, 0xC0, 0xF1}, 2},
        {"exception 1", WithCrc({0x01, 0x83, 0x01}), 1},
        {"exception 3", WithCrc({0x01, 0x83, 0x03}), 3},
        {"exception 4", WithCrc({0x01, 0x83, 0x04}), 4},
        {"exception 6", WithCrc({0x01, 0x83, 0x06}), 6},
        {"exception 8", WithCrc({0x01, 0x83, 0x08}), 8},
        {"gateway exception", WithCrc({0x01, 0x83, 0x0A}), 4},
        {"wrong CRC", {0x01, 0x03, 0x02, 0x00, 0x2A, 0x00, 0x00}, 9},
        {"longer than asked", WithCrc({0x01, 0x03, 0x04, 0x00, 0x2A, 0x00, 0x2B}), 4},
        {"byte count past the reply", WithCrc({0x01, 0x03, 0xC8, 0x00, 0x2A}), 4},
        {"another function", WithCrc({0x01, 0x04, 0x02, 0x00, 0x2A}), 1},
    };
    Make();
    ASSERT_TRUE(Master().Connect());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        responses.clear();
        Ask(3, 1);
        Sent(8);
        Reply(c.reply);
        if (c.error < 0) {
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(responses, std::vector<Bytes>{Bytes({0x00, 0x2A})});
        } else {
            EXPECT_EQ(errors, (std::vector<Reported>{{c.error, kTexts[c.error]}}));
            EXPECT_TRUE(responses.empty());
        }
        EXPECT_FALSE(Master().Busy());
    }
}

TEST_F(ModbusFixture, ASlaveThatNeedsMoreTimeKeepsTheTransactionOpen) {
    Make();
    ASSERT_TRUE(Master().Connect());
    Ask(3, 1);
    Sent(8);
    // Test time since the request: the exception is read at 700 ms, which moves the time-out from
    // 1000 to 1700; the check below is at 1200 and the final reply is read at 1300.
    Pass(600);
    Reply(WithCrc({0x01, 0x83, 0x05}));  // at 700 ms: the reply timer starts again
    EXPECT_EQ(errors, (std::vector<Reported>{{5, kTexts[5]}}));
    EXPECT_TRUE(Master().Busy());
    Pass(500);  // past the first time-out, within the second
    EXPECT_EQ(errors.size(), 1u);
    Reply(WithCrc({0x01, 0x03, 0x02, 0x00, 0x07}));
    EXPECT_EQ(responses, std::vector<Bytes>{Bytes({0x00, 0x07})});
    EXPECT_FALSE(Master().Busy());
}

TEST_F(ModbusFixture, NoReplyWithinTheTimeoutIsReported) {
    Make();
    ASSERT_TRUE(Master().Connect());
    Ask(1, 10);
    Sent(8);
    // One millisecond short of the 1000 ms time-out, so the next Pass(1) shows that it falls
    // exactly at its limit.
    Pass(999);
    EXPECT_TRUE(errors.empty());
    Pass(1);
    EXPECT_EQ(errors, (std::vector<Reported>{{7, " Таймаут"}}));
    EXPECT_FALSE(Master().Busy());

    // A reply that stops short is judged when the time is up.
    errors.clear();
    Ask(1, 10);
    Sent(8);
    Reply({0x01, 0x01, 0x02});
    EXPECT_TRUE(errors.empty());
    // Reply has already used 100 ms, so this ends 1100 ms after the request. Some bytes did
    // arrive, which makes the error 9 instead of the 7 for silence.
    Pass(1000);
    EXPECT_EQ(errors, (std::vector<Reported>{{9, kTexts[9]}}));
    EXPECT_TRUE(responses.empty());
}

TEST_F(ModbusFixture, AReplyInPiecesIsJudgedOnceAndIdleBytesAreIgnored) {
    Make();
    ASSERT_TRUE(Master().Connect());
    // Bytes while no request waits raise nothing and do not spoil the next reply.
    Reply({0x01, 0x01, 0x02, 0x03});
    Pass(3000);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(responses.empty());

    // Seven bytes in all; the first three end with the byte count 2, so the master can tell that
    // two data bytes and the CRC are still to come.
    const Bytes reply = WithCrc({0x01, 0x01, 0x02, 0xA5, 0x01});
    Ask(1, 10);
    Sent(8);
    Reply(Bytes(reply.begin(), reply.begin() + 3));
    Pass(50);  // the second piece comes 150 ms after the first
    Reply(Bytes(reply.begin() + 3, reply.end()));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(responses, std::vector<Bytes>{Bytes({0xA5, 0x01})});
    // Twice the time-out: the finished transaction must not report one afterwards.
    Pass(2000);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ModbusFixture, OneTransactionAtATimeAndOnlyOnAnOpenPort) {
    Make();
    Ask(1, 10);
    EXPECT_EQ(errors, (std::vector<Reported>{{11, " 11-Puerto no iniciado"}}));
    EXPECT_FALSE(Master().Busy());

    errors.clear();
    ASSERT_TRUE(Master().Connect());
    Ask(1, 10);
    // The refused request has by now called the setters with function 3 and quantity 1, yet the
    // reply below is still accepted as the answer to function 1, the frame that was sent.
    Ask(3, 1);
    EXPECT_EQ(errors, (std::vector<Reported>{{10, " 10-Controlador ocupado"}}));
    EXPECT_TRUE(Master().Busy());  // the first one still waits
    Reply(WithCrc({0x01, 0x01, 0x02, 0xA5, 0x01}));
    EXPECT_EQ(responses.size(), 1u);
    EXPECT_EQ(Sent(8), Bytes({0x01, 0x01, 0x00, 0x00, 0x00, 0x0A, 0xBC, 0x0D}));

    // The port stays while connected; the time-out takes only values above 10 ms.
    Master().SetComPort(pnCOM3);
    EXPECT_EQ(Master().ComPort(), pnCOM2);
    Master().SetTimeout(10);
    EXPECT_EQ(Master().Timeout(), 1000);
    Master().SetTimeout(11);
    EXPECT_EQ(Master().Timeout(), 11);
}

TEST_F(ModbusFixture, TheLineTakesTheSettingsAndEveryRateOfTheList) {
    Make();
    Master().SetComPortDataBits(db7BITS);
    Master().SetComPortParity(ptEVEN);
    Master().SetComPortStopBits(sb2BITS);
    Master().SetComPortHwHandshaking(hhRTSCTS);
    ASSERT_TRUE(Master().Connect());
    DCB dcb;
    // The settings are read back from the port's handle, not from the master's properties. The
    // speed was never set, so 9600 is the default.
    ASSERT_TRUE(GetCommState(Master().ComHandle(), &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(dcb.ByteSize, 7);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    EXPECT_EQ(dcb.fOutxCtsFlow, 1u);

    struct Case {
        TComPortBaudRate rate;
        DWORD bitsPerSecond;
    };
    for (const Case& c : {Case{br110, 110}, Case{br56000, 56000}, Case{br115200, 115200}, Case{br128000, 128000},
                          Case{br256000, 256000}}) {
        // Set while connected: the new rate has to reach the open line at once, without another
        // Connect.
        Master().SetComPortSpeed(c.rate);
        ASSERT_TRUE(GetCommState(Master().ComHandle(), &dcb));
        EXPECT_EQ(dcb.BaudRate, c.bitsPerSecond);
    }
}

TEST_F(ModbusFixture, AHandleOpenedElsewhereIsPolledUntilItIsLetGo) {
    Make();
    // Without a port, the free space is -1 and a send reports 0 bytes.
    EXPECT_EQ(Master().OutFreeSpace(), -1);
    const Bytes frame(8, 0x55);
    EXPECT_EQ(Master().SendData(frame.data(), 8), 0);

    const HANDLE port = CreateFile("COM2", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // The master starts polling a handle it did not open, without Connect; the reply below is read
    // only if it does.
    Master().SetComHandle(port);
    EXPECT_TRUE(Master().Connected());
    EXPECT_EQ(Master().OutFreeSpace(), 1028);
    Ask(1, 10);
    Sent(8);
    Reply(WithCrc({0x01, 0x01, 0x02, 0xA5, 0x01}));
    EXPECT_EQ(responses.size(), 1u);

    // The failure value of an open forgets the handle without closing it.
    Master().SetComHandle(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Master().Connected());
    DCB dcb;
    // Succeeds only while the handle is still open, which shows the master did not close it.
    // Closing it is left to the test.
    EXPECT_TRUE(GetCommState(port, &dcb));
    CloseHandle(port);
}

namespace {
// A device that takes the first bytes offered and then refuses every write, while it
// keeps reporting room in its output queue; each refusal takes a second.
class RefusingDeviceMaster : public TModbusM {
public:
    using TModbusM::TModbusM;
    // A constant, so a send never stops for lack of room and has to end by the time-out on refused
    // writes.
    Integer OutFreeSpace() override { return 1028; }
    // Has to be set before the first refused write, which advances it.
    ManualClock* Clock = nullptr;
    DWORD Accept = 0;
    int Refused = 0;

protected:
    bool WritePort(const Byte*, DWORD Count, DWORD& Written) override {
        // Accept is what the device will still take. With 3 left and 8 offered, 3 are written and
        // Accept drops to 0; from then on each write of data counts as refused.
        Written = std::min(Count, Accept);
        Accept -= Written;
        if (Written > 0) return true;
        ++Refused;
        // The time-out passes on the test's clock inside the refusal itself, so the test needs no
        // real waiting.
        Clock->Advance(1000);
        return false;
    }
};
}  // namespace

TEST_F(ModbusFixture, AWriteThatIsRefusedForeverEndsAfterTheOutputTimeout) {
    auto* master = Make<RefusingDeviceMaster>();
    master->Clock = &app.TestClock();
    ASSERT_TRUE(master->Connect());
    master->Accept = 3;
    const Bytes frame(8, 0x55);
    // The negative result carries the count of bytes taken before the send gave up. Five refusals
    // make exactly 5000 ms, which is not yet past the limit; the sixth makes 6000.
    EXPECT_EQ(master->SendData(frame.data(), 8), -3);
    EXPECT_EQ(master->Refused, 6);  // more than 5000 ms after the last byte taken

    // Accept is 0 by now, so no byte of this request is taken. The query has to end with an error
    // and leave the master idle instead of waiting for a reply.
    Ask(1, 10);
    EXPECT_EQ(errors, (std::vector<Reported>{{9, kTexts[9]}}));
    EXPECT_FALSE(master->Busy());
}
