// Framing of requests and checking of replies for the three transports.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "app/SharedTexts.h"
#include "app/Work.h"

namespace {

// The password goes into the prefix as the field holds it: at most six characters.
constexpr std::size_t MaxPasswordLength = 6;

// Where the Modbus part (address onwards) starts in a request or reply.
constexpr int RTUHeaderSize = 0;
constexpr int ModbusTCPHeaderSize = 6;
constexpr int UDPHeaderSize = 10;

const char* const TextRequestTooLong = "Ошибка: слишком длинный запрос";
const char* const TextUnknownFunction = "Неверная функция ???";

String PasswordText() {
    String text = FrameLinks.PasswordText ? FrameLinks.PasswordText() : String();
    if (text.size() > MaxPasswordLength) text.resize(MaxPasswordLength);
    return text;
}

void PutWordHighFirst(std::vector<Byte>& out, Cardinal value) {
    out.push_back(static_cast<Byte>(value >> 8));
    out.push_back(static_cast<Byte>(value));
}

void PutWordLowFirst(Byte* at, Word value) {
    at[0] = static_cast<Byte>(value);
    at[1] = static_cast<Byte>(value >> 8);
}

Word WordLowFirst(const Byte* at) { return static_cast<Word>(at[0] | (at[1] << 8)); }
Word WordHighFirst(const Byte* at) { return static_cast<Word>((at[0] << 8) | at[1]); }

// The Modbus part of a request without any CRC: address, the password prefix when a
// password is given, the function code and its data. False for a function code that
// this layer does not frame.
bool ComposeModbusPart(const TMBTCPIPArgs& a, const String& password, std::vector<Byte>& out) {
    out.push_back(a.SlaveAddr);
    if (!password.empty()) {
        out.push_back(0x40);
        out.push_back(static_cast<Byte>(password.size()));
        out.insert(out.end(), password.begin(), password.end());
        out.push_back(0x00);
    }
    out.push_back(a.FuncCode);
    switch (a.FuncCode) {
    case 2: case 3: case 4:
        PutWordHighFirst(out, a.StartReg);
        PutWordHighFirst(out, a.RegCount);
        return true;
    case 6:
        PutWordHighFirst(out, a.StartReg);
        out.insert(out.end(), a.TxData, a.TxData + 2);
        return true;
    case 16:
        PutWordHighFirst(out, a.StartReg);
        PutWordHighFirst(out, a.RegCount);
        out.push_back(a.TxDataLen);
        out.insert(out.end(), a.TxData, a.TxData + a.TxDataLen);
        return true;
    case 0x50: case 0x51: case 0x52: case 0x53: case 0x5F:
        out.insert(out.end(), a.TxData, a.TxData + a.TxDataLen);
        return true;
    default:
        return false;
    }
}

int HeaderSize(Integer framing) {
    switch (framing) {
    case ModbusTCPFrame: return ModbusTCPHeaderSize;
    case UDPSearchFrame: return UDPHeaderSize;
    default: return RTUHeaderSize;
    }
}

// The Modbus part of a reply that passed its framing's checks: it starts at Start and
// holds Length bytes, all of them inside what was received.
struct TModbusPart {
    int Start = 0;
    int Length = 0;
};

// Each framing check answers nullptr when the reply passes, else the failure text.

const char* CheckRTUFrame(const TMBTCPIPArgs& a, int n, TModbusPart& part) {
    const Byte* r = a.RxBuf;
    if (n < 2 || ModbusCRC16(r, n - 2) != WordLowFirst(r + n - 2)) return "Modbus RTU: Ошибка приема кадра";
    if (r[0] != a.SlaveAddr) return "Modbus RTU: Неверный сетевой адрес в ответе";
    if ((r[1] & 0x7F) != a.FuncCode) return "Modbus RTU: Неверный номер функции в ответе";
    part = {RTUHeaderSize, n - 2};
    return nullptr;
}

const char* CheckModbusTCPFrame(const TMBTCPIPArgs& a, int n, TModbusPart& part) {
    const char* const badLength = "Modbus TCP/IP: Неверная длина ответа";
    const Byte* r = a.RxBuf;
    // Too short to hold the header, a unit id and a function code: nothing more is read.
    if (n < ModbusTCPHeaderSize + 2 || WordHighFirst(r + 4) < 2) return badLength;
    if (WordLowFirst(r) != a.TransactionId) return "Modbus TCP/IP: Неверный номер транзакции";
    if (WordHighFirst(r + 2) != 0) return "Modbus TCP/IP: Неверный ID протокола";
    if (WordHighFirst(r + 4) != n - ModbusTCPHeaderSize) return badLength;
    part = {ModbusTCPHeaderSize, WordHighFirst(r + 4)};
    return nullptr;
}

const char* CheckUDPFrame(TMBTCPIPArgs& a, int n, TModbusPart& part) {
    const char* const badLength = "UDPSearch: Неверная длина пакета";
    const Byte* r = a.RxBuf;
    if (n < UDPHeaderSize + 2) return badLength;
    if (ModbusCRC16(r + 2, n - 2) != WordLowFirst(r)) return "UDPSearch: Неверный пакет";
    a.ReplySerNum = WordLowFirst(r + 2);
    if (a.SerNum != 0 && a.ReplySerNum != a.SerNum) return "UDPSearch: Неверный сетевой адрес в ответе";
    if (WordLowFirst(r + 4) != a.RequestId) return "UDPSearch: Неверный идентификатор запроса";
    // The header's Modbus length must fit in what arrived.
    const int length = r[9];
    if (UDPHeaderSize + length > n) return badLength;
    part = {UDPHeaderSize, length};
    return nullptr;
}

const char* ExceptionText(Byte code) {
    switch (code) {
    case 1: return "Ошибка Modbus: Неверная функция";
    case 2: return "Ошибка Modbus: Неверный адрес данных";
    case 3: return "Ошибка Modbus: Неверное значение данных";
    case 4: return "Ошибка устройства";
    case 5: return "Ошибка: ACKNOWLEDGE";
    case 6: return "Устройство занято";
    case 8: return "Ошибка доступа, неверный пароль";
    case 10: return "Шлюз: путь не доступен";
    case 11: return "Шлюз: устройство не отвечает";
    default: {
        // A code without a name of its own still says what failed, with the code.
        static const auto texts = [] {
            std::array<String, 256> t;
            for (std::size_t i = 0; i < t.size(); ++i) t[i] = "Ошибка Modbus: " + std::to_string(i);
            return t;
        }();
        return texts[code].c_str();
    }
    }
}

// Turns an exception reply into its text, or takes the reply's data by the function
// code of the request into RxData and tells how many bytes it is. Every read stays
// inside the part: a part too short for what the function needs is malformed.
const char* TakeModbusPart(TMBTCPIPArgs& a, const TModbusPart& part, int& taken) {
    const Byte* p = a.RxBuf + part.Start;
    const int m = part.Length;
    if (m < 2) return BadReplyContentText;  // not even an address and a function code
    if (p[1] & 0x80) return m < 3 ? BadReplyContentText : ExceptionText(p[2]);

    switch (a.FuncCode) {
    case 2: case 3: case 4: {
        if (m < 3) return BadReplyContentText;
        a.RxDataLen = p[2];
        if (a.RxDataLen != m - 3) return BadReplyContentText;
        std::memcpy(a.RxData, p + 3, a.RxDataLen);
        taken = a.RxDataLen;
        return nullptr;
    }
    case 6: case 16: case 0x50: case 0x52: case 0x5F:
        a.RxDataLen = 0;
        taken = 0;
        return nullptr;
    case 0x51: case 0x53: {
        // Archive information is 16 bytes; an archive block arrives as 128. RxDataLen
        // keeps what it held.
        const int count = m - 2;
        if (a.FuncCode == 0x51 ? count < 16 : count != 128) return BadReplyContentText;
        std::memcpy(a.RxData, p + 2, count);
        taken = count;
        return nullptr;
    }
    default:
        return TextUnknownFunction;
    }
}

}  // namespace

std::vector<String> ModbusErrorTexts() {
    std::vector<String> texts{BadReplyContentText};
    for (const Byte code : {1, 2, 3, 4, 5, 6, 8, 10, 11}) texts.push_back(ExceptionText(code));
    return texts;
}

bool BuildModbusFrame(Integer Framing, String* Fault) {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    if (Framing != ModbusTCPFrame && Framing != UDPSearchFrame) Framing = RTUFrame;
    a.TxLen = 0;
    auto refuse = [Fault](const char* Text) {
        if (Fault) *Fault = Text;
        return false;
    };
    std::vector<Byte> part;
    part.reserve(ModbusBufferSize + 16);
    if (!ComposeModbusPart(a, PasswordText(), part)) return refuse(TextUnknownFunction);
    const int header = HeaderSize(Framing);
    const int trailer = Framing == RTUFrame ? 2 : 0;
    const int size = static_cast<int>(part.size());
    if (header + size + trailer > ModbusBufferSize) return refuse(TextRequestTooLong);

    Byte* t = a.TxBuf;
    std::copy(part.begin(), part.end(), t + header);
    switch (Framing) {
    case ModbusTCPFrame:
        a.TransactionId = static_cast<Word>(a.TransactionId + 1);
        PutWordLowFirst(t, a.TransactionId);
        t[2] = 0;
        t[3] = 0;
        t[4] = static_cast<Byte>(size >> 8);
        t[5] = static_cast<Byte>(size);
        break;
    case UDPSearchFrame:
        PutWordLowFirst(t + 2, a.SerNum);
        PutWordLowFirst(t + 4, a.RequestId);
        PutWordLowFirst(t + 6, static_cast<Word>(header + size));
        t[8] = 0x01;
        t[9] = static_cast<Byte>(size);
        PutWordLowFirst(t, ModbusCRC16(t + 2, header + size - 2));
        break;
    default:
        PutWordLowFirst(t + size, ModbusCRC16(t, size));
        break;
    }
    a.TxLen = static_cast<Word>(header + size + trailer);
    return true;
}

TModbusReply ParseModbusReply(Integer Framing) {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    // The transports never deliver more than the buffer; a reply is read only as far as
    // it was received.
    const int n = std::min<int>(a.RxLen, ModbusBufferSize);
    TModbusPart part;
    const char* fault = nullptr;
    switch (Framing) {
    case ModbusTCPFrame: fault = CheckModbusTCPFrame(a, n, part); break;
    case UDPSearchFrame: fault = CheckUDPFrame(a, n, part); break;
    default: fault = CheckRTUFrame(a, n, part); break;
    }
    int taken = 0;
    if (fault == nullptr) fault = TakeModbusPart(a, part, taken);

    if (fault != nullptr) return {false, fault, {}};
    return {true, String(), std::span<const Byte>(a.RxData, static_cast<std::size_t>(taken))};
}

bool IsWholeRTUFrame(const Byte* Frame, Integer Length) {
    return Length >= 4 && ModbusCRC16(Frame, Length - 2) == WordLowFirst(Frame + Length - 2);
}

Integer ExpectedRTUReplyLength(const Byte* Frame, Integer Length) {
    constexpr Integer Shortest = 4;  // address, function and CRC
    if (Length < 2) return Shortest;
    if (Frame[1] & 0x80) return 5;
    switch (MBTCPIPArgs.FuncCode) {
    case 2: case 3: case 4: return Length < 3 ? 3 : Frame[2] + 5;
    case 6: case 16: return 8;
    case GetArchiveInfo: return 20;
    case GetArchiveBlock: return 132;
    default: return Shortest;
    }
}
