// The socket library in the table of libraries the program looks up by name: the old
// socket interface's 46 calls over this layer's sockets. The entry happens as the
// program starts; the build keeps this file in every program that links the layer (see
// the library's CMakeLists.txt).
#include "platform/net/Winsock.h"

namespace {

// Only takes the addresses of the functions and calls none of them, so it can run before any
// socket is set up. Registering does not count as a start-up: gStartups stays 0, and a program
// that finds "socket" through the table still gets WSANOTINITIALISED until it has called
// WSAStartup. Calls found by name and calls made directly reach the same functions, and so share
// the same handles and start-up count.
void RegisterSocketModule() {
    // Each entry pairs a name with a function, and the compiler cannot check that the two belong
    // together: "recv" beside &Winsock::recvfrom would build and fail only in use. It does check
    // that each function exists, so removing or renaming one in Winsock breaks the build here,
    // while a newly added one stays out of the table until it gets a line. FdZero, FdSet and
    // FdIsSet are not listed, so they can only be called directly. The brackets in
    // &(Winsock::htonl) change nothing; it is an ordinary function pointer like the rest.
    RegisterModule("WSOCK32.DLL", {
                                      ExportOf("accept", &Winsock::accept),
                                      ExportOf("bind", &Winsock::bind),
                                      ExportOf("closesocket", &Winsock::closesocket),
                                      ExportOf("connect", &Winsock::connect),
                                      ExportOf("ioctlsocket", &Winsock::ioctlsocket),
                                      ExportOf("getpeername", &Winsock::getpeername),
                                      ExportOf("getsockname", &Winsock::getsockname),
                                      ExportOf("getsockopt", &Winsock::getsockopt),
                                      ExportOf("htonl", &(Winsock::htonl)),
                                      ExportOf("htons", &(Winsock::htons)),
                                      ExportOf("inet_addr", &Winsock::inet_addr),
                                      ExportOf("inet_ntoa", &Winsock::inet_ntoa),
                                      ExportOf("listen", &Winsock::listen),
                                      ExportOf("ntohl", &(Winsock::ntohl)),
                                      ExportOf("ntohs", &(Winsock::ntohs)),
                                      ExportOf("recv", &Winsock::recv),
                                      ExportOf("recvfrom", &Winsock::recvfrom),
                                      ExportOf("select", &Winsock::select),
                                      ExportOf("send", &Winsock::send),
                                      ExportOf("sendto", &Winsock::sendto),
                                      ExportOf("setsockopt", &Winsock::setsockopt),
                                      ExportOf("shutdown", &Winsock::shutdown),
                                      ExportOf("socket", &Winsock::socket),
                                      ExportOf("gethostbyaddr", &Winsock::gethostbyaddr),
                                      ExportOf("gethostbyname", &Winsock::gethostbyname),
                                      ExportOf("gethostname", &Winsock::gethostname),
                                      ExportOf("getservbyport", &Winsock::getservbyport),
                                      ExportOf("getservbyname", &Winsock::getservbyname),
                                      ExportOf("getprotobynumber", &Winsock::getprotobynumber),
                                      ExportOf("getprotobyname", &Winsock::getprotobyname),
                                      ExportOf("WSAStartup", &Winsock::WSAStartup),
                                      ExportOf("WSACleanup", &Winsock::WSACleanup),
                                      ExportOf("WSASetLastError", &Winsock::WSASetLastError),
                                      ExportOf("WSAGetLastError", &Winsock::WSAGetLastError),
                                      ExportOf("WSAIsBlocking", &Winsock::WSAIsBlocking),
                                      ExportOf("WSAUnhookBlockingHook", &Winsock::WSAUnhookBlockingHook),
                                      ExportOf("WSASetBlockingHook", &Winsock::WSASetBlockingHook),
                                      ExportOf("WSACancelBlockingCall", &Winsock::WSACancelBlockingCall),
                                      ExportOf("WSAAsyncGetServByName", &Winsock::WSAAsyncGetServByName),
                                      ExportOf("WSAAsyncGetServByPort", &Winsock::WSAAsyncGetServByPort),
                                      ExportOf("WSAAsyncGetProtoByName", &Winsock::WSAAsyncGetProtoByName),
                                      ExportOf("WSAAsyncGetProtoByNumber", &Winsock::WSAAsyncGetProtoByNumber),
                                      ExportOf("WSAAsyncGetHostByName", &Winsock::WSAAsyncGetHostByName),
                                      ExportOf("WSAAsyncGetHostByAddr", &Winsock::WSAAsyncGetHostByAddr),
                                      ExportOf("WSACancelAsyncRequest", &Winsock::WSACancelAsyncRequest),
                                      ExportOf("WSAAsyncSelect", &Winsock::WSAAsyncSelect),
                                  });
}

// The comma runs the registration, drops its void result and yields true, so initialising this
// constant is what makes the entry, once per program. The order of initialisation between source
// files is not fixed: RegisterModule may be called before other files' globals are ready, and
// another file's initialiser cannot count on finding the library yet. Within this file the order
// is that of definition, so SocketModuleLinked below copies a value already set. An exception
// escaping from here would end the program before main could catch it.
const bool Registered = (RegisterSocketModule(), true);

} // namespace

// Referred to by the link of every program using the layer, so that the file is kept.
extern "C" const bool SocketModuleLinked = Registered;
