// Line settings: the device control block mapped to termios, BuildCommDCB, queue
// sizes and time-outs.
#include <sys/ioctl.h>
#include <termios.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/comm/CommApi.h"
#include "platform/comm/LineSpeed.h"
#include "platform/comm/SerialDevice.h"

namespace {
// termios stores a speed as a code, not as the rate itself. SetSpeed searches the table by rate
// and ReadSpeed by code, so one row serves both directions.
struct SpeedCode {
    DWORD Rate;
    speed_t Code;
};
constexpr SpeedCode kSpeeds[] = {{110, B110},       {300, B300},       {600, B600},       {1200, B1200},
                                 {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},
                                 {38400, B38400},   {57600, B57600},   {115200, B115200}, {230400, B230400},
                                 {460800, B460800}, {921600, B921600}};

// The older rate codes of the platform mean speeds; anything else is the speed.
DWORD RateOfCode(DWORD rate) {
    // Indexed by the distance from 0xFF10: 0xFF17 is entry 7 and gives 14400. A 0 marks a value
    // with no older meaning, which then passes through as a plain speed.
    static const DWORD kLegacy[0x18] = {110,   300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 0,     0, 38400,
                                        0,     0,   0,   56000, 0,   0,    0,    128000, 0,    0,     0, 256000};
    if (rate == 0xFEFF) return 115200;
    if (rate >= 0xFF10 && rate <= 0xFF27 && kLegacy[rate - 0xFF10] != 0) return kLegacy[rate - 0xFF10];
    return rate;
}

// A rate in kSpeeds goes into t and takes effect with the caller's tcsetattr. For another rate,
// such as 14400, t keeps its old speed and viaSystem tells the caller to use SetLineSpeed
// afterwards. False means the rate is outside 50 to 4000000, so a rate of 0 is refused.
bool SetSpeed(int fd, termios& t, DWORD rate, bool& viaSystem) {
    viaSystem = false;
    for (const auto& s : kSpeeds) {
        if (s.Rate == rate) {
            cfsetispeed(&t, s.Code);
            cfsetospeed(&t, s.Code);
            return true;
        }
    }
    viaSystem = true;  // set after tcsetattr, which would undo it
    (void)fd;
    return rate >= 50 && rate <= 4000000;
}

// A code outside kSpeeds has no rate here, so the line itself is asked; this is the counterpart of
// the viaSystem path in SetSpeed.
DWORD ReadSpeed(int fd, const termios& t) {
    speed_t code = cfgetospeed(&t);
    for (const auto& s : kSpeeds)
        if (s.Code == code) return s.Rate;
    return GetLineSpeed(fd);
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return 0;
}
}  // namespace

// Builds the block from two sources: what termios can express is read from the line, the rest
// comes from the fields SetCommState stored in the device. Dcb is written at the very end, so a
// failed call leaves it untouched.
BOOL GetCommState(HANDLE File, DCB* Dcb) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Dcb == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    termios t{};
    if (tcgetattr(d->Fd, &t) != 0) return Fail(ERROR_GEN_FAILURE);
    std::lock_guard<std::mutex> guard(d->Lock);
    DCB r;
    r.BaudRate = ReadSpeed(d->Fd, t);
    r.fBinary = 1;
    r.fParity = (t.c_iflag & INPCK) ? 1 : 0;
    // One termios flag covers both directions of hardware flow control, so when it is set both the
    // CTS and the RTS field report it, whichever of them was asked for.
    const bool crtscts = (t.c_cflag & CRTSCTS) != 0;
    r.fOutxCtsFlow = crtscts ? 1 : 0;
    r.fOutxDsrFlow = d->OutxDsrFlow ? 1 : 0;
    r.fDtrControl = d->DtrControl;
    r.fDsrSensitivity = d->DsrSensitivity ? 1 : 0;
    r.fTXContinueOnXoff = d->TXContinueOnXoff ? 1 : 0;
    r.fOutX = (t.c_iflag & IXON) ? 1 : 0;
    r.fInX = (t.c_iflag & IXOFF) ? 1 : 0;
    r.fErrorChar = d->ErrorCharOn ? 1 : 0;
    r.fNull = d->NullStrip ? 1 : 0;
    r.fRtsControl = crtscts ? RTS_CONTROL_HANDSHAKE : d->RtsControl;
    r.fAbortOnError = d->AbortOnError ? 1 : 0;
    r.XonLim = d->XonLim;
    r.XoffLim = d->XoffLim;
    switch (t.c_cflag & CSIZE) {
    case CS5: r.ByteSize = 5; break;
    case CS6: r.ByteSize = 6; break;
    case CS7: r.ByteSize = 7; break;
    default: r.ByteSize = 8; break;
    }
    if (!(t.c_cflag & PARENB))
        r.Parity = NOPARITY;
    else if (t.c_cflag & CMSPAR)
        r.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    else
        r.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    // When the driver did not take the requested framing, the requested size and parity are
    // reported instead. This holds only while the control flags equal those read back after
    // SetCommState; once they change, the line's real state counts again.
    if (d->FramingKept && t.c_cflag == d->KeptCflag) {
        r.ByteSize = d->KeptSize;
        r.Parity = d->KeptParity;
    }
    // CSTOPB means 1.5 stop bits with 5 data bits and 2 with more. This must follow the block
    // above, because ByteSize may have been replaced there.
    r.StopBits = !(t.c_cflag & CSTOPB) ? ONESTOPBIT : (r.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS);
    r.XonChar = static_cast<char>(t.c_cc[VSTART]);
    r.XoffChar = static_cast<char>(t.c_cc[VSTOP]);
    r.ErrorChar = d->ErrorChar;
    r.EofChar = d->EofChar;
    r.EvtChar = d->EvtChar;
    *Dcb = r;
    return 1;
}

// Checks the whole block, applies it to termios, reads back what the driver accepted, stores what
// termios cannot hold, and sets DTR and RTS last. The field checks come before the line is
// touched.
BOOL SetCommState(HANDLE File, const DCB* Dcb) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Dcb == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const DCB& c = *Dcb;
    // What the line cannot do: odd sizes, 1.5 stop bits beyond 5 data bits (or 2 with
    // 5), unknown parities, and the same character for XON and XOFF.
    if (c.ByteSize < 5 || c.ByteSize > 8 || c.Parity > SPACEPARITY || c.StopBits > TWOSTOPBITS)
        return Fail(ERROR_INVALID_PARAMETER);
    // Both sides must agree: with 5 data bits anything but one stop bit has to be 1.5, and with 6
    // to 8 bits 1.5 is refused. So 5 bits with 2 stop bits gives false != true and fails.
    if ((c.StopBits == ONE5STOPBITS) != (c.ByteSize == 5 && c.StopBits != ONESTOPBIT))
        return Fail(ERROR_INVALID_PARAMETER);
    if ((c.fOutX || c.fInX) && c.XonChar == c.XoffChar) return Fail(ERROR_INVALID_PARAMETER);

    termios t{};
    if (tcgetattr(d->Fd, &t) != 0) return Fail(ERROR_GEN_FAILURE);
    // A raw line: bytes pass as they are, reads return what is there.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                        IXANY | INPCK | IGNPAR);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // The old framing bits are cleared first, since the new ones are ORed in below and would
    // otherwise mix with them.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CREAD | CLOCAL;
    // With both at 0 a read returns at once, even with no bytes, so the line itself never makes a
    // reader wait.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;

    static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // The earlier check of 5 to 8 keeps the index within the table: 7 data bits pick entry 2, CS7.
    t.c_cflag |= kSizes[c.ByteSize - 5];
    switch (c.Parity) {
    case ODDPARITY: t.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: t.c_cflag |= PARENB; break;
    // CMSPAR makes the parity bit constant, and PARODD then selects its value: set for mark, clear
    // for space.
    case MARKPARITY: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (c.fParity) t.c_iflag |= INPCK;
    if (c.StopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
    if (c.fOutxCtsFlow || c.fRtsControl == RTS_CONTROL_HANDSHAKE) t.c_cflag |= CRTSCTS;
    if (c.fOutX) t.c_iflag |= IXON;
    if (c.fInX) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(c.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(c.XoffChar);

    const DWORD rate = RateOfCode(c.BaudRate);
    bool viaSystem = false;
    // Checked before tcsetattr, so an unusable rate leaves the line's settings as they were.
    if (!SetSpeed(d->Fd, t, rate, viaSystem)) return Fail(ERROR_INVALID_PARAMETER);
    if (tcsetattr(d->Fd, TCSANOW, &t) != 0) return Fail(errno == EINVAL ? ERROR_INVALID_PARAMETER : ERROR_GEN_FAILURE);
    if (viaSystem && !SetLineSpeed(d->Fd, rate)) return Fail(ERROR_INVALID_PARAMETER);
    // tcsetattr can succeed although the driver applied just part of the request, so the flags are
    // read back and compared below.
    termios set{};
    tcgetattr(d->Fd, &set);
    const tcflag_t framing = CSIZE | PARENB | PARODD | CMSPAR;

    {
        // The block ends the guard's life before the DTR branch takes the same lock again; a
        // std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> guard(d->Lock);
        d->DtrControl = c.fDtrControl;
        // Handshake is held by CRTSCTS in termios, from which GetCommState restores it. The stored
        // value is what is reported once that flag is gone.
        d->RtsControl = c.fRtsControl == RTS_CONTROL_HANDSHAKE ? RTS_CONTROL_ENABLE : c.fRtsControl;
        d->OutxDsrFlow = c.fOutxDsrFlow;
        d->DsrSensitivity = c.fDsrSensitivity;
        d->TXContinueOnXoff = c.fTXContinueOnXoff;
        d->AbortOnError = c.fAbortOnError;
        d->ErrorCharOn = c.fErrorChar;
        d->NullStrip = c.fNull;
        d->XonLim = c.XonLim;
        d->XoffLim = c.XoffLim;
        d->ErrorChar = c.ErrorChar;
        d->EofChar = c.EofChar;
        d->EvtChar = c.EvtChar;
        // Compares size and parity alone, since a difference in speed or stop bits is no reason to
        // report the kept framing.
        d->FramingKept = (set.c_cflag & framing) != (t.c_cflag & framing);
        d->KeptSize = c.ByteSize;
        d->KeptParity = c.Parity;
        d->KeptCflag = set.c_cflag;
    }
    // The lines the program drives itself (a device without them ignores this). With
    // DTR handshake DTR follows the room in the input queue; with RTS toggle RTS rises
    // only while bytes are sent, so the line starts out listening.
    if (c.fDtrControl == DTR_CONTROL_HANDSHAKE) {
        std::lock_guard<std::mutex> guard(d->Lock);
        // DTR is raised first and DtrRaised set to match, so that UpdateDtrHandshake starts from a
        // known state of the line.
        d->DriveLines(TIOCM_DTR, true);
        d->DtrRaised = true;
        d->UpdateDtrHandshake();
    } else {
        d->DriveLines(TIOCM_DTR, c.fDtrControl == DTR_CONTROL_ENABLE);
    }
    // Handshake is left out because the driver moves RTS itself under CRTSCTS. Toggle falls into
    // this branch but compares unequal to enable, so RTS is lowered.
    if (c.fRtsControl == RTS_CONTROL_ENABLE || c.fRtsControl == RTS_CONTROL_DISABLE ||
        c.fRtsControl == RTS_CONTROL_TOGGLE)
        d->DriveLines(TIOCM_RTS, c.fRtsControl == RTS_CONTROL_ENABLE);
    return 1;
}

// Edits a copy of the caller's block, so settings the text does not name keep their values and an
// error part way through changes nothing. An '=' anywhere after the port prefix selects the
// keyword form, otherwise the comma form is read.
BOOL BuildCommDCB(const char* Def, DCB* Dcb) {
    if (Def == nullptr || Dcb == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    DCB r = *Dcb;
    std::string text(Def);
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The letter's position in kLetters is the index into kCodes, so both must keep the same
    // order: "e" is at 2 and gives EVENPARITY. Capitals work because the text was lowered above.
    auto parity = [&](const std::string& v) {
        static const std::string kLetters = "noems";
        static const Byte kCodes[] = {NOPARITY, ODDPARITY, EVENPARITY, MARKPARITY, SPACEPARITY};
        auto at = v.size() == 1 ? kLetters.find(v[0]) : std::string::npos;
        if (at == std::string::npos) return false;
        r.Parity = kCodes[at];
        return true;
    };
    auto stop = [&](const std::string& v) {
        if (v == "1") r.StopBits = ONESTOPBIT;
        else if (v == "1.5") r.StopBits = ONE5STOPBITS;
        else if (v == "2") r.StopBits = TWOSTOPBITS;
        else return false;
        return true;
    };
    // Digits alone are accepted, as strtoul by itself would also take signs, leading blanks and
    // trailing text.
    auto number = [](const std::string& v, DWORD& out) {
        if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
        out = static_cast<DWORD>(std::strtoul(v.c_str(), nullptr, 10));
        return true;
    };
    // Skip an optional "COMn:" in front.
    auto colon = text.find(':');
    if (text.rfind("com", 0) == 0 && colon != std::string::npos) text.erase(0, colon + 1);

    if (text.find('=') != std::string::npos) {
        std::size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && text[at] == ' ') ++at;
            std::size_t end = text.find(' ', at);
            std::string item = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            // Stops on the space rather than after it; the next pass skips it along with any
            // further ones. Trailing spaces thus end in an empty item, which is ignored.
            at = end == std::string::npos ? text.size() : end;
            if (item.empty()) continue;
            auto eq = item.find('=');
            if (eq == std::string::npos) return Fail(ERROR_INVALID_PARAMETER);
            std::string key = item.substr(0, eq), value = item.substr(eq + 1);
            DWORD n = 0;
            bool ok = true;
            // The comma expression stores the value only after the checks before it passed, and
            // yields true so that ok stays set.
            if (key == "baud") ok = number(value, n) && (r.BaudRate = n, true);
            else if (key == "parity") ok = parity(value);
            else if (key == "data") ok = number(value, n) && n >= 5 && n <= 8 && (r.ByteSize = static_cast<Byte>(n), true);
            else if (key == "stop") ok = stop(value);
            else if (key == "xon") { ok = value == "on" || value == "off"; r.fOutX = r.fInX = value == "on"; }
            else if (key == "dtr") { ok = value == "on" || value == "off" || value == "hs";
                                     r.fDtrControl = value == "on" ? DTR_CONTROL_ENABLE : value == "hs" ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_DISABLE; }
            else if (key == "rts") { ok = value == "on" || value == "off" || value == "hs" || value == "tg";
                                     r.fRtsControl = value == "on" ? RTS_CONTROL_ENABLE : value == "hs" ? RTS_CONTROL_HANDSHAKE
                                                   : value == "tg" ? RTS_CONTROL_TOGGLE : RTS_CONTROL_DISABLE; }
            else if (key == "to" || key == "octs" || key == "odsr" || key == "idsr") ok = value == "on" || value == "off";
            else ok = false;
            // These keys had their value checked above. A bad value is still written here as off,
            // but to the copy, which the failure below discards.
            if (key == "octs") r.fOutxCtsFlow = value == "on";
            if (key == "odsr") r.fOutxDsrFlow = value == "on";
            if (key == "idsr") r.fDsrSensitivity = value == "on";
            if (!ok) return Fail(ERROR_INVALID_PARAMETER);
        }
    } else {
        // "9600,e,8,1": speed, parity, data bits, stop bits; later fields may be left out.
        std::vector<std::string> fields;
        // Splits at commas and keeps empty fields, so positions stay fixed: "9600,,8" gives three
        // fields with an empty parity. An empty text gives one empty field, which the speed check
        // refuses.
        std::size_t at = 0;
        for (;;) {
            std::size_t comma = text.find(',', at);
            std::string f = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            f.erase(0, f.find_first_not_of(' ') == std::string::npos ? f.size() : f.find_first_not_of(' '));
            while (!f.empty() && f.back() == ' ') f.pop_back();
            fields.push_back(f);
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        if (fields.size() > 4) return Fail(ERROR_INVALID_PARAMETER);
        const std::size_t count = fields.size();
        DWORD n = 0;
        if (!number(fields[0], n)) return Fail(ERROR_INVALID_PARAMETER);
        // The short form's two-digit speeds are the first digits of the rate.
        static const struct { DWORD Short, Rate; } kShort[] = {{11, 110}, {15, 150}, {30, 300}, {60, 600},
                                                               {12, 1200}, {24, 2400}, {48, 4800}, {96, 9600},
                                                               {19, 19200}};
        // The number is taken as it stands and replaced only if it matches a short form: 96
        // becomes 9600, while 9600 stays.
        r.BaudRate = n;
        for (const auto& s : kShort)
            if (n == s.Short) r.BaudRate = s.Rate;
        // An empty or absent field keeps the caller's setting; the speed alone is required.
        if (count > 1 && !fields[1].empty() && !parity(fields[1])) return Fail(ERROR_INVALID_PARAMETER);
        if (count > 2 && !fields[2].empty()) {
            if (!number(fields[2], n) || n < 5 || n > 8) return Fail(ERROR_INVALID_PARAMETER);
            r.ByteSize = static_cast<Byte>(n);
        }
        if (count > 3 && !fields[3].empty() && !stop(fields[3])) return Fail(ERROR_INVALID_PARAMETER);
    }
    r.fBinary = 1;
    *Dcb = r;
    return 1;
}

// Records the sizes in the device under its lock; no request goes to the line here.
BOOL SetupComm(HANDLE File, DWORD InQueue, DWORD OutQueue) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    std::lock_guard<std::mutex> guard(d->Lock);
    d->InQueue = InQueue;
    d->OutQueue = OutQueue;
    return 1;
}

BOOL GetCommTimeouts(HANDLE File, COMMTIMEOUTS* Timeouts) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Timeouts == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(d->Lock);
    *Timeouts = d->Timeouts;
    return 1;
}

// Stores the whole structure under the lock, so GetCommTimeouts cannot return a mix of old and new
// values.
BOOL SetCommTimeouts(HANDLE File, const COMMTIMEOUTS* Timeouts) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Timeouts == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(d->Lock);
    d->Timeouts = *Timeouts;
    return 1;
}
