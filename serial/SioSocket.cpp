/*
 * Passes socket calls on to the run-time bound library and turns its window messages into handler
 * calls. The constructor loads and starts the library and keeps a failure in FStatus instead of
 * raising it; the public calls then begin with CheckLoaded, which raises for that stored failure.
 * Most socket operations send their result through Checked, which reports errors to DoError. For
 * events, SetAsyncStyles names the hidden window as receiver, and a message then runs through
 * WndProc and CMSIOSocketMessage to one of the Do methods and its handler.
 */
#include "serial/SioSocket.h"

#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/ui/Application.h"
#include "platform/win/Windows.h"
#include "serial/SioExcept.h"

// In the last initializer the outer name is the field and the inner one the parameter.
ESioSocketException::ESioSocketException(Integer ErrorCode)
    : Exception(SioLoadStr(ErrorCode)), ErrorCode(ErrorCode) {}

ESioSocketException::ESioSocketException(Integer ErrorCode, const String& Fmt)
    : Exception(Format(Fmt, SioLoadStr(ErrorCode))), ErrorCode(ErrorCode) {}

TSioSocket::TSioSocket(TComponent* AOwner) : TComponent(AOwner) {
    FWinsockLoaded = LoadWinsock();
    if (!FWinsockLoaded) {
        FStatus = SIO_WSA_LOAD_ERROR;
        ShowErrorMessage(FStatus);
        // Without the library no window is made: FHandle stays null, which the destructor checks.
        // The two failures below still get a window.
        return;
    }
    // Asks for version 1.1. The call returns its error code directly, so WSAGetLastError is not
    // needed.
    const int result = SockFuncs.WSAStartup(0x0101, &FWSAData);
    if (result != 0) {
        FStatus = result;
        ShowErrorMessage(FStatus);
    } else if (FWSAData.wVersion != 0x0101) {
        FStatus = SIO_WSA_VERSION_ERROR;
        ShowErrorMessage(FStatus);
    }
    FHandle = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
}

// A blocking call is cancelled while the library is still up, and the cleanup follows. The window
// goes last.
TSioSocket::~TSioSocket() {
    if (FWinsockLoaded) {
        SockFuncs.WSACancelBlockingCall();
        SockFuncs.WSACleanup();
    }
    if (FHandle != nullptr) DeallocateHWnd(FHandle);
}

void TSioSocket::ShowErrorMessage(Integer) {}

// FStatus is set only in the constructor, so a failed start stays failed for the life of the
// object. The exception carries the cause as its code: with the library missing, ErrorCode is 9002
// and the text for 9002 is put into the text of message 9004.
void TSioSocket::CheckLoaded() {
    if (FStatus != 0) throw ESioSocketException(FStatus, SioLoadStr(SIO_WSA_NOT_INITIALIZED));
}

String TSioSocket::Description() {
    CheckLoaded();
    return FWSAData.szDescription;
}

String TSioSocket::SystemStatus() {
    CheckLoaded();
    return FWSAData.szSystemStatus;
}

HWND TSioSocket::Handle() {
    CheckLoaded();
    return FHandle;
}

// CheckLoaded makes no library call when all is well, so it does not disturb the error being asked
// for.
Integer TSioSocket::LastError() {
    CheckLoaded();
    return SockFuncs.WSAGetLastError();
}

String TSioSocket::LocalHost() {
    CheckLoaded();
    char name[256] = {};
    if (SockFuncs.gethostname(name, sizeof name) != 0) return "";
    // A name that fills the buffer may come without its terminator.
    name[sizeof name - 1] = '\0';
    return name;
}

String TSioSocket::LocalAddress() {
    CheckLoaded();
    char name[256] = {};
    if (SockFuncs.gethostname(name, sizeof name) != 0) return "";
    name[sizeof name - 1] = '\0';
    const hostent* host = SockFuncs.gethostbyname(name);
    if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr) return "";
    in_addr address;
    // Only the first address of the host is used. It is copied out because the host entry belongs
    // to the library, which may reuse it on the next lookup.
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    return SockFuncs.inet_ntoa(address);
}

// The parentheses around the name here and in the next three methods keep a function-like macro of
// that name from expanding.
Cardinal(TSioSocket::htonl)(Cardinal HostLong) {
    CheckLoaded();
    return (SockFuncs.htonl)(HostLong);
}

Word(TSioSocket::htons)(Word HostShort) {
    CheckLoaded();
    return (SockFuncs.htons)(HostShort);
}

Cardinal(TSioSocket::ntohl)(Cardinal NetLong) {
    CheckLoaded();
    return (SockFuncs.ntohl)(NetLong);
}

Word(TSioSocket::ntohs)(Word NetShort) {
    CheckLoaded();
    return (SockFuncs.ntohs)(NetShort);
}

String TSioSocket::NetAddr2String(Cardinal Address) {
    CheckLoaded();
    in_addr in;
    in.s_addr = Address;
    return SockFuncs.inet_ntoa(in);
}

Cardinal TSioSocket::String2NetAddr(const String& Text) {
    CheckLoaded();
    return SockFuncs.inet_addr(Text.substr(0, 15).c_str());
}

String TSioSocket::LookupAddress(Cardinal Address) {
    CheckLoaded();
    // The four bytes are passed as they lie in memory, so Address has to be in network order
    // already.
    const hostent* host = SockFuncs.gethostbyaddr(reinterpret_cast<const char*>(&Address), 4, AF_INET);
    return host != nullptr && host->h_name != nullptr ? String(host->h_name) : String();
}

// Returns 0 when the name is not found, otherwise the host's first address in network order.
Cardinal TSioSocket::LookupName(const String& Name) {
    CheckLoaded();
    const hostent* host = SockFuncs.gethostbyname(Name.c_str());
    if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr) return 0;
    Cardinal address;
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    return address;
}

String TSioSocket::LookupPort(Word Port) {
    CheckLoaded();
    // The service table keeps ports in network order: on a little-endian machine port 80, 0x0050,
    // is looked up as 0x5000. The null protocol accepts an entry of any protocol, whereas
    // LookupService asks for tcp only.
    const servent* service = SockFuncs.getservbyport((SockFuncs.htons)(Port), nullptr);
    return service != nullptr && service->s_name != nullptr ? String(service->s_name) : String();
}

Word TSioSocket::LookupService(const String& Name) {
    CheckLoaded();
    const servent* service = SockFuncs.getservbyname(Name.c_str(), "tcp");
    // The cast to Word keeps ports above 32767 from being taken as negative. An unknown service
    // gives 0.
    return service != nullptr ? (SockFuncs.ntohs)(static_cast<Word>(service->s_port)) : Word(0);
}

SOCKET TSioSocket::CreateSocket() {
    CheckLoaded();
    const SOCKET s = SockFuncs.socket(AF_INET, SOCK_STREAM, 0);
    // There is no socket yet to hand to OnError, so this failure raises even when a handler is
    // set.
    if (s == INVALID_SOCKET) throw ESioSocketException(SockFuncs.WSAGetLastError());
    return s;
}

// The error code is fetched before anything else can call the library and replace it. When OnError
// is set, DoError returns and the caller still gets SOCKET_ERROR, so the result has to be tested
// in either case. A quiet would-block also returns SOCKET_ERROR.
Integer TSioSocket::Checked(SOCKET Socket, Integer Result, bool QuietWouldBlock) {
    if (Result == SOCKET_ERROR) {
        const Integer error = SockFuncs.WSAGetLastError();
        if (!(QuietWouldBlock && error == WSAEWOULDBLOCK)) DoError(Socket, error);
    }
    return Result;
}

SOCKET TSioSocket::AcceptSocket(SOCKET Socket, sockaddr_in& Address) {
    CheckLoaded();
    int length = sizeof Address;
    const SOCKET s = SockFuncs.accept(Socket, reinterpret_cast<sockaddr*>(&Address), &length);
    // A would-block is reported here too, under the listening socket, since no new one exists.
    // With a handler set the caller then gets INVALID_SOCKET.
    if (s == INVALID_SOCKET) DoError(Socket, SockFuncs.WSAGetLastError());
    return s;
}

Integer TSioSocket::BindSocket(SOCKET Socket, const sockaddr_in& Address) {
    CheckLoaded();
    return Checked(Socket, SockFuncs.bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address),
                   false);
}

Integer TSioSocket::CloseSocket(SOCKET Socket) {
    CheckLoaded();
    return Checked(Socket, SockFuncs.closesocket(Socket), false);
}

// Asking for events also makes the socket non-blocking, which is why connecting, reading and
// writing have to expect would-block results.
Integer TSioSocket::SetAsyncStyles(SOCKET Socket, LongInt Events) {
    CheckLoaded();
    return Checked(Socket,
                   SockFuncs.WSAAsyncSelect(Socket, reinterpret_cast<std::uintptr_t>(FHandle), CM_SIOSOCKETMESSAGE,
                                            Events),
                   false);
}

Integer TSioSocket::SetSocketOptions(SOCKET Socket, Integer Level, Integer Option, const void* Value,
                                     Integer Length) {
    CheckLoaded();
    return Checked(Socket,
                   SockFuncs.setsockopt(Socket, Level, Option, static_cast<const char*>(Value), Length), false);
}

// On a non-blocking socket the usual result is SOCKET_ERROR with a would-block, left unreported;
// the outcome arrives later as a connect event.
Integer TSioSocket::ConnectSocket(SOCKET Socket, const sockaddr_in& Address) {
    CheckLoaded();
    return Checked(Socket, SockFuncs.connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address),
                   true);
}

Integer TSioSocket::ListenSocket(SOCKET Socket, Integer Backlog) {
    CheckLoaded();
    return Checked(Socket, SockFuncs.listen(Socket, Backlog), true);
}

// A result of 0 means that the other side has closed the connection; it is no error and reaches no
// handler from here.
Integer TSioSocket::ReadSocket(SOCKET Socket, void* Buffer, Integer Size, Integer Flags) {
    CheckLoaded();
    return Checked(Socket, SockFuncs.recv(Socket, static_cast<char*>(Buffer), Size, Flags), true);
}

// The result may be less than Size; sending the rest is up to the caller.
Integer TSioSocket::WriteSocket(SOCKET Socket, const void* Buffer, Integer Size, Integer Flags) {
    CheckLoaded();
    return Checked(Socket, SockFuncs.send(Socket, static_cast<const char*>(Buffer), Size, Flags), true);
}

Integer TSioSocket::ShutdownSocket(SOCKET Socket, Integer How) {
    CheckLoaded();
    return Checked(Socket, SockFuncs.shutdown(Socket, How), true);
}

bool TSioSocket::CanUseSocket(SOCKET Socket, LongInt Milliseconds, bool ForWrite) {
    CheckLoaded();
    Winsock::fd_set set;
    Winsock::FdZero(&set);
    Winsock::FdSet(Socket, &set);
    // Whole seconds and the remainder in microseconds: 1500 becomes 1 and 500000. With 0 the call
    // only polls.
    const timeval limit{Milliseconds / 1000, (Milliseconds % 1000) * 1000};
    // A timeout (0) and a failure (SOCKET_ERROR) both give false, and a failure here does not go
    // to DoError.
    return SockFuncs.select(0, ForWrite ? nullptr : &set, ForWrite ? &set : nullptr, nullptr, &limit) > 0;
}

bool TSioSocket::CanReadSocket(SOCKET Socket, LongInt Milliseconds) { return CanUseSocket(Socket, Milliseconds, false); }

bool TSioSocket::CanWriteSocket(SOCKET Socket, LongInt Milliseconds) { return CanUseSocket(Socket, Milliseconds, true); }

void TSioSocket::DoAccept(SOCKET Socket) {
    if (OnAccept) OnAccept(this, Socket);
}

void TSioSocket::DoConnect(SOCKET Socket) {
    if (OnConnect) OnConnect(this, Socket);
}

void TSioSocket::DoDisconnect(SOCKET Socket) {
    if (OnDisconnect) OnDisconnect(this, Socket);
}

void TSioSocket::DoError(SOCKET Socket, Integer ErrorCode) {
    // Without a handler the exception leaves through the socket call that failed, or, for an
    // event, ends in WndProc.
    if (!OnError) throw ESioSocketException(ErrorCode);
    OnError(this, Socket, ErrorCode);
}

void TSioSocket::DoRead(SOCKET Socket) {
    if (OnRead) OnRead(this, Socket);
}

void TSioSocket::DoWrite(SOCKET Socket) {
    if (OnWrite) OnWrite(this, Socket);
}

void TSioSocket::CMSIOSocketMessage(TMessage& Message) {
    const SOCKET socket = static_cast<SOCKET>(Message.WParam);
    const LongInt value = static_cast<LongInt>(Message.LParam);
    // An event with an error goes to DoError alone: a refused connection calls OnError and not
    // OnConnect, and a connection closed by a reset calls OnError and not OnDisconnect.
    if (const Word error = wsaGetSelectError(value); error != 0) {
        DoError(socket, error);
        return;
    }
    switch (wsaGetSelectEvent(value)) {
    case FD_READ: DoRead(socket); break;
    case FD_WRITE: DoWrite(socket); break;
    case FD_ACCEPT: DoAccept(socket); break;
    case FD_CONNECT: DoConnect(socket); break;
    case FD_CLOSE: DoDisconnect(socket); break;
    }
}

void TSioSocket::WndProc(TMessage& Message) {
    // An exception must not travel out through the system's message dispatch, so whatever a
    // handler or DoError raises is given to the application here.
    try {
        switch (Message.Msg) {
        case CM_SIOSOCKETMESSAGE: CMSIOSocketMessage(Message); break;
        // 1 agrees to the end of the session. The default answer, 0, would make this hidden window
        // refuse it.
        case WM_QUERYENDSESSION: Message.Result = 1; break;
        default: DefaultHandler(Message); break;
        }
    } catch (...) {
        Application->HandleException(this);
    }
}

void TSioSocket::DefaultHandler(TMessage& Message) { Message.Result = 0; }
