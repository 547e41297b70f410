#pragma once
// A thin component over the socket library bound at run time (Siowutil.h): each call
// checks that the library is there, failures go to the error handler or raise, and the
// library's asynchronous events arrive as handler calls through a hidden window.
#include <functional>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"
#include "platform/win/Messages.h"
#include "serial/Siowutil.h"

// The message that carries a socket's events: WParam the socket, LParam the event in
// its low word and the error in its high word.
inline constexpr UINT CM_SIOSOCKETMESSAGE = 0x0B11;

// Message numbers of the component's own failures.
inline constexpr Integer SIO_WSA_LOAD_ERROR = 9002;      // the library or an entry point is missing
inline constexpr Integer SIO_WSA_VERSION_ERROR = 9003;   // the library granted another version
inline constexpr Integer SIO_WSA_NOT_INITIALIZED = 9004; // "Winsock not initialized - %s"

class ESioSocketException : public Exception {
public:
    // The map's text for the code.
    explicit ESioSocketException(Integer ErrorCode);
    // Fmt (the map's "Winsock not initialized - %s") with the map's text for the code.
    ESioSocketException(Integer ErrorCode, const String& Fmt);
    String ClassName() const override { return "ESioSocketException"; }
    Integer ErrorCode;
};

using TSioSocketEvent = std::function<void(TObject* Sender, SOCKET Socket)>;
using TSioSocketErrorEvent = std::function<void(TObject* Sender, SOCKET Socket, Integer ErrorCode)>;

class TSioSocket : public TComponent {
public:
    explicit TSioSocket(TComponent* AOwner);
    ~TSioSocket() override;

    // Raises ESioSocketException when the library is not usable.
    void CheckLoaded();

    String Description();
    String SystemStatus();
    HWND Handle();
    Integer LastError();
    String LocalHost();
    String LocalAddress();

    Cardinal (htonl)(Cardinal HostLong);
    Word (htons)(Word HostShort);
    Cardinal (ntohl)(Cardinal NetLong);
    Word (ntohs)(Word NetShort);
    // Addresses are in network order, as the library keeps them.
    String NetAddr2String(Cardinal Address);
    Cardinal String2NetAddr(const String& Text);
    String LookupAddress(Cardinal Address);
    Cardinal LookupName(const String& Name);
    String LookupPort(Word Port);
    Word LookupService(const String& Name);

    SOCKET CreateSocket();
    SOCKET AcceptSocket(SOCKET Socket, sockaddr_in& Address);
    Integer BindSocket(SOCKET Socket, const sockaddr_in& Address);
    Integer CloseSocket(SOCKET Socket);
    Integer SetAsyncStyles(SOCKET Socket, LongInt Events);
    Integer SetSocketOptions(SOCKET Socket, Integer Level, Integer Option, const void* Value, Integer Length);
    // These leave a would-block result unreported.
    Integer ConnectSocket(SOCKET Socket, const sockaddr_in& Address);
    Integer ListenSocket(SOCKET Socket, Integer Backlog);
    Integer ReadSocket(SOCKET Socket, void* Buffer, Integer Size, Integer Flags);
    Integer WriteSocket(SOCKET Socket, const void* Buffer, Integer Size, Integer Flags);
    Integer ShutdownSocket(SOCKET Socket, Integer How);
    // Whether the socket becomes readable (writable) within the time.
    bool CanReadSocket(SOCKET Socket, LongInt Milliseconds);
    bool CanWriteSocket(SOCKET Socket, LongInt Milliseconds);

    TSioSocketEvent OnAccept;
    TSioSocketEvent OnConnect;
    TSioSocketEvent OnDisconnect;
    TSioSocketEvent OnRead;
    TSioSocketEvent OnWrite;
    TSioSocketErrorEvent OnError;

protected:
    // Shows a failure of the start-up; nothing here, for descendants that show them.
    virtual void ShowErrorMessage(Integer ErrorCode);

    virtual void DoAccept(SOCKET Socket);
    virtual void DoConnect(SOCKET Socket);
    virtual void DoDisconnect(SOCKET Socket);
    // Without a handler, raises ESioSocketException with the code.
    virtual void DoError(SOCKET Socket, Integer ErrorCode);
    virtual void DoRead(SOCKET Socket);
    virtual void DoWrite(SOCKET Socket);

    virtual void CMSIOSocketMessage(TMessage& Message);
    virtual void WndProc(TMessage& Message);
    // Messages no handler takes answer 0.
    virtual void DefaultHandler(TMessage& Message);

    // What the library's start-up reported (the version granted and its texts).
    Winsock::WSADATA FWSAData{};

private:
    // A result of SOCKET_ERROR goes to DoError, unless it is a would-block and Quiet.
    Integer Checked(SOCKET Socket, Integer Result, bool QuietWouldBlock);
    bool CanUseSocket(SOCKET Socket, LongInt Milliseconds, bool ForWrite);

    HWND FHandle = nullptr;
    bool FWinsockLoaded = false;
    Integer FStatus = 0;
};
