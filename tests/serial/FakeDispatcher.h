#pragma once
// A dispatcher over a device that the test plays: it records every call made to the
// device, holds the bytes the device has received for the dispatcher to read, and
// reports the line errors and modem lines the test sets. It runs no threads: a test
// drives the dispatch work (ExtractData, the trigger checks) itself.
#include <string>
#include <vector>

#include "serial/SioUser.h"

class FakeDispatcher : public TSioBaseDispatcher {
public:
    // Owned by a port component when one opens it.
    explicit FakeDispatcher(TObject* Owner = nullptr) : TSioBaseDispatcher(Owner) {
        Device.BaudRate = 19200;
        Device.ByteSize = 8;
        Device.Parity = NOPARITY;
        Device.StopBits = ONESTOPBIT;
    }
    ~FakeDispatcher() override { ShutDown(); }

    // Opens the pretend device with the defaults the tests use.
    LongInt Open(Cardinal InSize = 4096, Cardinal OutSize = 4096) {
        return InitPort("\\\\.\\COM9", 19200, 0, 8, 1, InSize, OutSize, ipDTROn | ipRTSOn);
    }
    // Bytes the device received, read at the next ExtractData.
    void Receive(const std::string& Bytes) { Pending += Bytes; }
    // Whether a call whose name starts with Prefix was made.
    bool Called(const std::string& Prefix) const {
        for (const auto& c : Calls)
            if (c.rfind(Prefix, 0) == 0) return true;
        return false;
    }
    // Puts the empty input ring's head and tail at Position.
    void PlaceInputAt(Cardinal Position) {
        TSioLockGuard input(FInputLock);
        FInHead = FInTail = Position;
        TSioLockGuard state(FStateLock);
        FLastTail = FNotifyTail = Position;
    }
    bool OutputFull() {
        TSioLockGuard output(FOutputLock);
        return FOutBuffFull;
    }

    std::vector<std::string> Calls;
    DCB Device;          // the device's line settings
    std::string Pending;  // received, not yet read
    std::string Sent;     // handed to the device for sending
    DWORD Errors = 0;     // line errors reported (and cleared) by the next status read
    DWORD Lines = 0;      // modem lines (MS_ bits)

    LongInt EscapeComFunction(LongInt Func) override {
        Calls.push_back("Escape " + std::to_string(Func));
        return 0;
    }
    LongInt FlushCom(LongInt Queue) override {
        Calls.push_back("FlushCom " + std::to_string(Queue));
        if (Queue != 0) Pending.clear();
        return 0;
    }
    LongInt GetComError(COMSTAT& Stat) override {
        Calls.push_back("GetComError");
        Stat = COMSTAT();
        Stat.cbInQue = static_cast<DWORD>(Pending.size());
        TSioLockGuard output(FOutputLock);
        if (FOutBuffFull) Stat.cbOutQue = FOutBuffSize;
        else Stat.cbOutQue = (FOutHead + FOutBuffSize - FOutTail) % (FOutBuffSize == 0 ? 1 : FOutBuffSize);
        const DWORD errors = Errors;
        Errors = 0;
        return static_cast<LongInt>(errors);
    }
    LongInt GetComEventMask(LongInt) override { return 0; }
    LongInt GetComState(DCB& ComDCB) override {
        Calls.push_back("GetComState");
        ComDCB = Device;
        return 0;
    }
    LongInt ReadCom(char* Buf, LongInt Size) override {
        Calls.push_back("ReadCom " + std::to_string(Size));
        const size_t n = std::min(Pending.size(), static_cast<size_t>(Size));
        Pending.copy(Buf, n);
        Pending.erase(0, n);
        return static_cast<LongInt>(n);
    }
    LongInt SetComState(DCB& ComDCB) override {
        Calls.push_back("SetComState");
        Device = ComDCB;
        return 0;
    }
    // Places the bytes in the output ring, as a device layer does.
    LongInt WriteCom(const char* Buf, LongInt Size) override {
        TSioLockGuard output(FOutputLock);
        for (LongInt i = 0; i < Size; ++i) {
            FOutBuff[FOutHead] = Buf[i];
            FOutHead = (FOutHead + 1) % FOutBuffSize;
        }
        if (Size > 0 && FOutHead == FOutTail) FOutBuffFull = true;
        Sent.append(Buf, static_cast<size_t>(Size));
        return Size;
    }
    bool WaitComEvent(DWORD&, OVERLAPPED*) override { return false; }
    bool SetupCom(LongInt, LongInt) override {
        Calls.push_back("SetupCom");
        return true;
    }
    void StartDispatcher() override { Calls.push_back("StartDispatcher"); }
    void StopDispatcher() override { Calls.push_back("StopDispatcher"); }
    LongInt OpenCom(const char*, Cardinal, Cardinal) override {
        Calls.push_back("OpenCom");
        return 1;
    }
    LongInt CloseCom() override {
        Calls.push_back("CloseCom");
        FComHandle = INVALID_HANDLE_VALUE;
        return 0;
    }
    LongInt ProcessCommunications() override { return 0; }
    LongInt GetComModemStatus(DWORD& ModemStat) override {
        Calls.push_back("GetComModemStatus");
        ModemStat = Lines;
        return 0;
    }
};
