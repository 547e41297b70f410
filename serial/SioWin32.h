#pragma once
// The device layer of the dispatcher over the platform's serial calls:
// TSioWin32Dispatcher opens a port by name for overlapped reading and writing;
// TSioTAPI32Dispatcher works a port handle that a telephony layer opened already.
#include "serial/SioUser.h"

class TSioWin32Dispatcher : public TSioBaseDispatcher {
public:
    using TSioBaseDispatcher::TSioBaseDispatcher;
    ~TSioWin32Dispatcher() override;

    LongInt EscapeComFunction(LongInt Func) override;
    LongInt FlushCom(LongInt Queue) override;
    LongInt GetComError(COMSTAT& Stat) override;
    LongInt GetComEventMask(LongInt StatusMask) override;
    LongInt GetComState(DCB& ComDCB) override;
    LongInt ReadCom(char* Buf, LongInt Size) override;
    LongInt SetComState(DCB& ComDCB) override;
    LongInt WriteCom(const char* Buf, LongInt Size) override;
    bool WaitComEvent(DWORD& EvtMask, OVERLAPPED* lpOverlapped) override;
    bool SetupCom(LongInt InSize, LongInt OutSize) override;
    void StartDispatcher() override;
    void StopDispatcher() override;
    LongInt OpenCom(const char* ComName, Cardinal InQueue, Cardinal OutQueue) override;
    LongInt CloseCom() override;
    LongInt ProcessCommunications() override;

protected:
    // Makes the read event and the spare event; false (with neither kept) when one
    // cannot be made.
    bool MakePortEvents();
    void ClosePortEvents();

    HANDLE FReadEvent = 0;
    HANDLE FSpareEvent = 0;  // made and closed with the port; no operation uses it
    OVERLAPPED FReadOverlapped{};
};

class TSioTAPI32Dispatcher : public TSioWin32Dispatcher {
public:
    TSioTAPI32Dispatcher(TObject* AOwner, HANDLE AHandle);
    // Ignores the name and sizes: the port is the handle given at construction.
    LongInt OpenCom(const char* ComName, Cardinal InQueue, Cardinal OutQueue) override;
};
