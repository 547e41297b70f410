// The calls of the old socket interface that the program binds by name with the others
// but has no use for: byte order, protocol look-ups, blocking hooks and asynchronous
// look-ups.
#include <cstring>

#include "platform/net/Winsock.h"

namespace Winsock {

namespace {
// The strings and alias list that tProto points to lie in tProtoBuffer, so the two must stay
// together; one pair per thread keeps threads from overwriting each other's results.
thread_local protoent tProto;
thread_local char tProtoBuffer[1024];

// Window, message and buffer are dropped by the callers, so the 0 and the error set here are the
// whole answer and no message follows.
HANDLE NotOffered() {
    WSASetLastError(WSAEOPNOTSUPP);
    return 0;
}
}  // namespace

std::uint32_t (htonl)(std::uint32_t HostLong) { return ::htonl(HostLong); }
// The leading :: reaches the system's function rather than this one; on a little-endian host
// 0x1234 becomes 0x3412.
std::uint16_t (htons)(std::uint16_t HostShort) { return ::htons(HostShort); }
std::uint32_t (ntohl)(std::uint32_t NetLong) { return ::ntohl(NetLong); }
std::uint16_t (ntohs)(std::uint16_t NetShort) { return ::ntohs(NetShort); }

protoent* getprotobyname(const char* Name) {
    protoent* result = nullptr;
    // A null name is stopped before the system call. An absent protocol can come back as status 0
    // with a null result, so both are tested; an entry too large for the buffer also ends as
    // WSANO_DATA.
    if (Name == nullptr ||
        ::getprotobyname_r(Name, &tProto, tProtoBuffer, sizeof tProtoBuffer, &result) != 0 || result == nullptr) {
        WSASetLastError(WSANO_DATA);
        return nullptr;
    }
    // Points to tProto, so the caller must not free it.
    return result;
}

protoent* getprotobynumber(int Number) {
    protoent* result = nullptr;
    if (::getprotobynumber_r(Number, &tProto, tProtoBuffer, sizeof tProtoBuffer, &result) != 0 || result == nullptr) {
        WSASetLastError(WSANO_DATA);
        return nullptr;
    }
    return result;
}

FARPROC WSASetBlockingHook(FARPROC) {
    WSASetLastError(WSAEOPNOTSUPP);
    return nullptr;
}

// Reports success and leaves the last error as it was.
int WSAUnhookBlockingHook() { return 0; }

HANDLE WSAAsyncGetServByName(std::uintptr_t, DWORD, const char*, const char*, char*, int) { return NotOffered(); }
HANDLE WSAAsyncGetServByPort(std::uintptr_t, DWORD, int, const char*, char*, int) { return NotOffered(); }
HANDLE WSAAsyncGetProtoByName(std::uintptr_t, DWORD, const char*, char*, int) { return NotOffered(); }
HANDLE WSAAsyncGetProtoByNumber(std::uintptr_t, DWORD, int, char*, int) { return NotOffered(); }
HANDLE WSAAsyncGetHostByName(std::uintptr_t, DWORD, const char*, char*, int) { return NotOffered(); }
HANDLE WSAAsyncGetHostByAddr(std::uintptr_t, DWORD, const char*, int, int, char*, int) { return NotOffered(); }

// The look-ups hand out only 0, so the handle needs no checking.
int WSACancelAsyncRequest(HANDLE) {
    WSASetLastError(WSAEINVAL);
    return SOCKET_ERROR;
}

}  // namespace Winsock
