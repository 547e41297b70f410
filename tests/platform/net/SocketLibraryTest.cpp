// The socket library as the serial library binds it: by name at run time.
#include <gtest/gtest.h>

#include "platform/net/Winsock.h"
#include "platform/sys/Modules.h"

namespace {

const char* const SocketNames[] = {
    "accept", "bind", "closesocket", "connect", "ioctlsocket", "getpeername", "getsockname", "getsockopt", "htonl",
    "htons", "inet_addr", "inet_ntoa", "listen", "ntohl", "ntohs", "recv", "recvfrom", "select", "send", "sendto",
    "setsockopt", "shutdown", "socket", "gethostbyaddr", "gethostbyname", "gethostname", "getservbyport",
    "getservbyname", "getprotobynumber", "getprotobyname", "WSAStartup", "WSACleanup", "WSASetLastError",
    "WSAGetLastError", "WSAIsBlocking", "WSAUnhookBlockingHook", "WSASetBlockingHook", "WSACancelBlockingCall",
    "WSAAsyncGetServByName", "WSAAsyncGetServByPort", "WSAAsyncGetProtoByName", "WSAAsyncGetProtoByNumber",
    "WSAAsyncGetHostByName", "WSAAsyncGetHostByAddr", "WSACancelAsyncRequest", "WSAAsyncSelect"};
// Fails the build when a name is added or lost without the count, so the test's title and the list
// stay in step.
static_assert(std::size(SocketNames) == 46);

TEST(SocketLibrary, ResolvesAll46NamesAndStartsUp) {
    HMODULE sockets = LoadLibrary("WSOCK32");
    ASSERT_NE(sockets, nullptr);
    // EXPECT rather than ASSERT, so one run names each missing function instead of stopping at the
    // first.
    for (const char* name : SocketNames) EXPECT_NE(GetProcAddress(sockets, name), nullptr) << name;

    // Nothing checks these casts: a pointer type that differs from the real function compiles and
    // then breaks at the call.
    auto startup = reinterpret_cast<int (*)(Word, Winsock::WSADATA*)>(GetProcAddress(sockets, "WSAStartup"));
    auto cleanup = reinterpret_cast<int (*)()>(GetProcAddress(sockets, "WSACleanup"));
    Winsock::WSADATA data{};
    // The low byte is the major version and the high byte the minor, so 0x0101 asks for 1.1.
    EXPECT_EQ(startup(0x0101, &data), 0);
    EXPECT_EQ(data.wVersion, 0x0101);
    auto htons_ = reinterpret_cast<std::uint16_t (*)(std::uint16_t)>(GetProcAddress(sockets, "htons"));
    // The swapped result holds on a little-endian machine, where network order reverses the two
    // bytes.
    EXPECT_EQ(htons_(0x1234), 0x3412);
    auto proto = reinterpret_cast<protoent* (*)(const char*)>(GetProcAddress(sockets, "getprotobyname"));
    if (protoent* tcp = proto("tcp")) {  // when the system has a protocol table
        EXPECT_EQ(tcp->p_proto, 6);
    }
    EXPECT_EQ(cleanup(), 0);
    EXPECT_TRUE(FreeLibrary(sockets));
}

TEST(SocketLibrary, TheOldAsynchronousLookupsAreRefused) {
    // The result would be a task handle, so 0 means refusal and the reason has to be fetched with
    // WSAGetLastError.
    EXPECT_EQ(Winsock::WSAAsyncGetHostByName(0, 0x0B12, "localhost", nullptr, 0), 0);
    EXPECT_EQ(Winsock::WSAGetLastError(), WSAEOPNOTSUPP);
    EXPECT_EQ(Winsock::WSASetBlockingHook(nullptr), nullptr);
    EXPECT_EQ(Winsock::WSAUnhookBlockingHook(), 0);
    EXPECT_EQ(Winsock::WSACancelAsyncRequest(1), SOCKET_ERROR);
}

TEST(SocketLibrary, TheTestSwitchTakesTheLibraryAway) {
    // The switch outlives the call, so it must be turned back before the next LoadLibrary can
    // succeed.
    SetModuleAbsent("WSOCK32", true);
    EXPECT_EQ(LoadLibrary("WSOCK32"), nullptr);
    SetModuleAbsent("WSOCK32", false);
    // Lower case and the .dll ending must find the same library as the bare upper-case name.
    HMODULE sockets = LoadLibrary("wsock32.dll");
    EXPECT_NE(sockets, nullptr);
    FreeLibrary(sockets);
}

}  // namespace
