#pragma once
// The platform's socket calls, by the names the program calls them, over POSIX sockets.
// Sockets are handles of the layer's table; errors come from WSAGetLastError with the
// platform's numbers. Options, flags and address structures are the system's own
// (SOL_SOCKET, SO_BROADCAST, FIONBIO, sockaddr_in), which the calls take as they are.
// A socket behaves as blocking until FIONBIO or WSAAsyncSelect makes it non-blocking;
// blocking waits keep the message loop running as other socket waits do.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cstdint>
#include <functional>

#include "platform/net/SocketErrors.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"
#include "platform/sys/Modules.h"

using SOCKET = std::uintptr_t;
inline constexpr SOCKET INVALID_SOCKET = ~SOCKET(0);
inline constexpr int SOCKET_ERROR = -1;

// Events of WSAAsyncSelect; a message's second value is (error << 16) | event.
inline constexpr long FD_READ = 1;
inline constexpr long FD_WRITE = 2;
inline constexpr long FD_OOB = 4;
inline constexpr long FD_ACCEPT = 8;
inline constexpr long FD_CONNECT = 16;
inline constexpr long FD_CLOSE = 32;

namespace Winsock {

struct WSADATA {
    Word wVersion;
    Word wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};

// The platform's descriptor set: a count and an array of sockets.
inline constexpr unsigned FD_SETSIZE_WS = 64;
struct fd_set {
    unsigned fd_count;
    SOCKET fd_array[FD_SETSIZE_WS];
};
void FdZero(fd_set* Set);
void FdSet(SOCKET S, fd_set* Set);
bool FdIsSet(SOCKET S, const fd_set* Set);

int WSAStartup(Word VersionRequested, WSADATA* Data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int Error);
int WSACancelBlockingCall();
bool WSAIsBlocking();

SOCKET socket(int Family, int Type, int Protocol);
int closesocket(SOCKET S);
int bind(SOCKET S, const sockaddr* Name, int NameLen);
int listen(SOCKET S, int Backlog);
SOCKET accept(SOCKET S, sockaddr* Addr, int* AddrLen);
// Refused by the loopback guard with WSAEACCES for destinations outside 127.0.0.0/8.
int connect(SOCKET S, const sockaddr* Name, int NameLen);
int recv(SOCKET S, char* Buf, int Len, int Flags);
int send(SOCKET S, const char* Buf, int Len, int Flags);
int recvfrom(SOCKET S, char* Buf, int Len, int Flags, sockaddr* From, int* FromLen);
int sendto(SOCKET S, const char* Buf, int Len, int Flags, const sockaddr* To, int ToLen);
int shutdown(SOCKET S, int How);
int setsockopt(SOCKET S, int Level, int OptName, const char* OptVal, int OptLen);
int getsockopt(SOCKET S, int Level, int OptName, char* OptVal, int* OptLen);
int ioctlsocket(SOCKET S, long Cmd, unsigned long* Arg);
int getpeername(SOCKET S, sockaddr* Name, int* NameLen);
int getsockname(SOCKET S, sockaddr* Name, int* NameLen);
// A connect that failed marks its socket in ExceptFds, never in WriteFds.
int select(int Nfds, fd_set* ReadFds, fd_set* WriteFds, fd_set* ExceptFds, const timeval* Timeout);

int gethostname(char* Name, int NameLen);
// The results live until the thread's next call of the same function.
hostent* gethostbyname(const char* Name);
hostent* gethostbyaddr(const char* Addr, int Len, int Type);
servent* getservbyname(const char* Name, const char* Proto);
servent* getservbyport(int Port, const char* Proto);
// INADDR_NONE for a text that is not four decimal numbers (leading zeros allowed).
in_addr_t inet_addr(const char* Text);
char* inet_ntoa(in_addr In);

// Reports Events on S as message Msg to Window: the message is handed to the poster on
// the main thread. Events 0 stops the reports. Makes the socket non-blocking.
int WSAAsyncSelect(SOCKET S, std::uintptr_t Window, DWORD Msg, long Events);

// Byte order between the host and the network. The names are in parentheses because
// the system headers may define them as macros.
std::uint32_t (htonl)(std::uint32_t HostLong);
std::uint16_t (htons)(std::uint16_t HostShort);
std::uint32_t (ntohl)(std::uint32_t NetLong);
std::uint16_t (ntohs)(std::uint16_t NetShort);
// Protocols by name and number, from the system's protocol table; the result lives until
// the thread's next call of either.
protoent* getprotobyname(const char* Name);
protoent* getprotobynumber(int Number);

// The blocking hooks and the asynchronous look-ups of the old socket interface. Blocking
// calls here keep the message loop running themselves and look-ups answer at once, so
// none of these is offered: a hook cannot be set (nothing is unhooked), and each
// asynchronous look-up fails at once with WSAEOPNOTSUPP, answering 0.
FARPROC WSASetBlockingHook(FARPROC BlockFunc);
int WSAUnhookBlockingHook();
HANDLE WSAAsyncGetServByName(std::uintptr_t Window, DWORD Msg, const char* Name, const char* Proto, char* Buf,
                             int BufLen);
HANDLE WSAAsyncGetServByPort(std::uintptr_t Window, DWORD Msg, int Port, const char* Proto, char* Buf, int BufLen);
HANDLE WSAAsyncGetProtoByName(std::uintptr_t Window, DWORD Msg, const char* Name, char* Buf, int BufLen);
HANDLE WSAAsyncGetProtoByNumber(std::uintptr_t Window, DWORD Msg, int Number, char* Buf, int BufLen);
HANDLE WSAAsyncGetHostByName(std::uintptr_t Window, DWORD Msg, const char* Name, char* Buf, int BufLen);
HANDLE WSAAsyncGetHostByAddr(std::uintptr_t Window, DWORD Msg, const char* Addr, int Len, int Type, char* Buf,
                             int BufLen);
// No request is ever pending: SOCKET_ERROR with WSAEINVAL.
int WSACancelAsyncRequest(HANDLE AsyncTaskHandle);

}  // namespace Winsock

// What delivers WSAAsyncSelect's messages: PostMessage to the window unless replaced.
using TSocketMessagePoster =
    std::function<void(std::uintptr_t Window, DWORD Msg, std::uintptr_t WParam, std::intptr_t LParam)>;
void SetSocketMessagePoster(TSocketMessagePoster Poster);
