#pragma once
// The socket library bound at run time: the table of its entry points, filled from
// "WSOCK32" by name, and the helpers that pack and unpack the values its asynchronous
// messages carry.
#include "platform/net/Winsock.h"
#include "platform/rtl/Types.h"

// The entry points, typed as the library's functions, in the order they are looked up.
// Empty until LoadWinsock has found all of them. Names that the system headers may
// define as macros (htonl and the like) are called as (SockFuncs.htonl)(value).
struct TSockFuncs {
    decltype(&Winsock::accept) accept = nullptr;
    decltype(&Winsock::bind) bind = nullptr;
    decltype(&Winsock::closesocket) closesocket = nullptr;
    decltype(&Winsock::connect) connect = nullptr;
    decltype(&Winsock::ioctlsocket) ioctlsocket = nullptr;
    decltype(&Winsock::getpeername) getpeername = nullptr;
    decltype(&Winsock::getsockname) getsockname = nullptr;
    decltype(&Winsock::getsockopt) getsockopt = nullptr;
    decltype(&(Winsock::htonl)) htonl = nullptr;
    decltype(&(Winsock::htons)) htons = nullptr;
    decltype(&Winsock::inet_addr) inet_addr = nullptr;
    decltype(&Winsock::inet_ntoa) inet_ntoa = nullptr;
    decltype(&Winsock::listen) listen = nullptr;
    decltype(&(Winsock::ntohl)) ntohl = nullptr;
    decltype(&(Winsock::ntohs)) ntohs = nullptr;
    decltype(&Winsock::recv) recv = nullptr;
    decltype(&Winsock::recvfrom) recvfrom = nullptr;
    decltype(&Winsock::select) select = nullptr;
    decltype(&Winsock::send) send = nullptr;
    decltype(&Winsock::sendto) sendto = nullptr;
    decltype(&Winsock::setsockopt) setsockopt = nullptr;
    decltype(&Winsock::shutdown) shutdown = nullptr;
    decltype(&Winsock::socket) socket = nullptr;
    decltype(&Winsock::gethostbyaddr) gethostbyaddr = nullptr;
    decltype(&Winsock::gethostbyname) gethostbyname = nullptr;
    decltype(&Winsock::gethostname) gethostname = nullptr;
    decltype(&Winsock::getservbyport) getservbyport = nullptr;
    decltype(&Winsock::getservbyname) getservbyname = nullptr;
    decltype(&Winsock::getprotobynumber) getprotobynumber = nullptr;
    decltype(&Winsock::getprotobyname) getprotobyname = nullptr;
    decltype(&Winsock::WSAStartup) WSAStartup = nullptr;
    decltype(&Winsock::WSACleanup) WSACleanup = nullptr;
    decltype(&Winsock::WSASetLastError) WSASetLastError = nullptr;
    decltype(&Winsock::WSAGetLastError) WSAGetLastError = nullptr;
    decltype(&Winsock::WSAIsBlocking) WSAIsBlocking = nullptr;
    decltype(&Winsock::WSAUnhookBlockingHook) WSAUnhookBlockingHook = nullptr;
    decltype(&Winsock::WSASetBlockingHook) WSASetBlockingHook = nullptr;
    decltype(&Winsock::WSACancelBlockingCall) WSACancelBlockingCall = nullptr;
    decltype(&Winsock::WSAAsyncGetServByName) WSAAsyncGetServByName = nullptr;
    decltype(&Winsock::WSAAsyncGetServByPort) WSAAsyncGetServByPort = nullptr;
    decltype(&Winsock::WSAAsyncGetProtoByName) WSAAsyncGetProtoByName = nullptr;
    decltype(&Winsock::WSAAsyncGetProtoByNumber) WSAAsyncGetProtoByNumber = nullptr;
    decltype(&Winsock::WSAAsyncGetHostByName) WSAAsyncGetHostByName = nullptr;
    decltype(&Winsock::WSAAsyncGetHostByAddr) WSAAsyncGetHostByAddr = nullptr;
    decltype(&Winsock::WSACancelAsyncRequest) WSACancelAsyncRequest = nullptr;
    decltype(&Winsock::WSAAsyncSelect) WSAAsyncSelect = nullptr;
};

// The process's table, written by LoadWinsock and read afterwards.
extern TSockFuncs SockFuncs;

// Loads "WSOCK32" (once: later calls reuse the handle) and looks up every entry point
// in order; false as soon as the library or one of them is missing.
bool LoadWinsock();

// A message value with the first argument in the low word and the second in the high.
LongInt wsaMakeSyncReply(Word Buflen, Word Error);
LongInt wsaMakeSelectReply(Word Event, Word Error);
// The low word of a message value.
Word wsaGetAsyncBuflen(LongInt Param);
Word wsaGetSelectEvent(LongInt Param);
// The high word of a message value.
Word wsaGetAsyncError(LongInt Param);
Word wsaGetSelectError(LongInt Param);
