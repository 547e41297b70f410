/*
 * Binds the socket library at run time and packs the 32-bit values its messages carry. LoadWinsock
 * gets the library's handle, then has Bind look up one exported name after another and store each
 * address in the process-wide table SockFuncs. A slot may be called only after LoadWinsock has
 * returned true. The packing helpers use neither the library nor the table.
 */
#include "serial/Siowutil.h"

TSockFuncs SockFuncs;

namespace {

// The library's handle for the life of the process. The layer's libraries are tables
// in memory, so there is nothing to give back when the program ends.
HMODULE gWinsock = nullptr;

// F is deduced from the slot, so the address is cast to exactly that slot's function type. A name
// that is not found overwrites the slot with null.
template <typename F>
bool Bind(HMODULE Module, const char* Name, F& Slot) {
    FARPROC proc = GetProcAddress(Module, Name);
    Slot = reinterpret_cast<F>(proc);
    return proc != nullptr;
}

LongInt MakeLong(Word Low, Word High) {
    // Both words are widened to unsigned before the shift, since a High of 0x8000 or more would
    // otherwise reach the sign bit of an int. MakeLong(0x1234, 0x8001) gives the bits 0x80011234,
    // a negative LongInt.
    return static_cast<LongInt>(static_cast<Cardinal>(Low) | (static_cast<Cardinal>(High) << 16));
}

}  // namespace

bool LoadWinsock() {
    // The handle is kept, but a library that went away since it was loaded is loaded
    // anew, so its entry points are found again once it is back.
    if (gWinsock == nullptr || GetModuleHandle("WSOCK32") == nullptr) gWinsock = LoadLibrary("WSOCK32");
    // The table is untouched on this path, and the null handle makes the next call try to load
    // again.
    if (gWinsock == nullptr) return false;
    TSockFuncs& f = SockFuncs;
    HMODULE m = gWinsock;
    // The chain stops at the first missing name: its slot becomes null and the later ones keep
    // what they held, so after false the table can be partly filled.
    return Bind(m, "accept", f.accept) && Bind(m, "bind", f.bind) && Bind(m, "closesocket", f.closesocket) &&
           Bind(m, "connect", f.connect) && Bind(m, "ioctlsocket", f.ioctlsocket) &&
           Bind(m, "getpeername", f.getpeername) && Bind(m, "getsockname", f.getsockname) &&
           Bind(m, "getsockopt", f.getsockopt) && Bind(m, "htonl", f.htonl) && Bind(m, "htons", f.htons) &&
           Bind(m, "inet_addr", f.inet_addr) && Bind(m, "inet_ntoa", f.inet_ntoa) && Bind(m, "listen", f.listen) &&
           Bind(m, "ntohl", f.ntohl) && Bind(m, "ntohs", f.ntohs) && Bind(m, "recv", f.recv) &&
           Bind(m, "recvfrom", f.recvfrom) && Bind(m, "select", f.select) && Bind(m, "send", f.send) &&
           Bind(m, "sendto", f.sendto) && Bind(m, "setsockopt", f.setsockopt) && Bind(m, "shutdown", f.shutdown) &&
           Bind(m, "socket", f.socket) && Bind(m, "gethostbyaddr", f.gethostbyaddr) &&
           Bind(m, "gethostbyname", f.gethostbyname) && Bind(m, "gethostname", f.gethostname) &&
           Bind(m, "getservbyport", f.getservbyport) && Bind(m, "getservbyname", f.getservbyname) &&
           Bind(m, "getprotobynumber", f.getprotobynumber) && Bind(m, "getprotobyname", f.getprotobyname) &&
           Bind(m, "WSAStartup", f.WSAStartup) && Bind(m, "WSACleanup", f.WSACleanup) &&
           Bind(m, "WSASetLastError", f.WSASetLastError) && Bind(m, "WSAGetLastError", f.WSAGetLastError) &&
           Bind(m, "WSAIsBlocking", f.WSAIsBlocking) && Bind(m, "WSAUnhookBlockingHook", f.WSAUnhookBlockingHook) &&
           Bind(m, "WSASetBlockingHook", f.WSASetBlockingHook) &&
           Bind(m, "WSACancelBlockingCall", f.WSACancelBlockingCall) &&
           Bind(m, "WSAAsyncGetServByName", f.WSAAsyncGetServByName) &&
           Bind(m, "WSAAsyncGetServByPort", f.WSAAsyncGetServByPort) &&
           Bind(m, "WSAAsyncGetProtoByName", f.WSAAsyncGetProtoByName) &&
           Bind(m, "WSAAsyncGetProtoByNumber", f.WSAAsyncGetProtoByNumber) &&
           Bind(m, "WSAAsyncGetHostByName", f.WSAAsyncGetHostByName) &&
           Bind(m, "WSAAsyncGetHostByAddr", f.WSAAsyncGetHostByAddr) &&
           Bind(m, "WSACancelAsyncRequest", f.WSACancelAsyncRequest) &&
           Bind(m, "WSAAsyncSelect", f.WSAAsyncSelect);
}

LongInt wsaMakeSyncReply(Word Buflen, Word Error) { return MakeLong(Buflen, Error); }
LongInt wsaMakeSelectReply(Word Event, Word Error) { return MakeLong(Event, Error); }
Word wsaGetAsyncBuflen(LongInt Param) { return static_cast<Word>(static_cast<Cardinal>(Param) & 0xFFFF); }
Word wsaGetSelectEvent(LongInt Param) { return static_cast<Word>(static_cast<Cardinal>(Param) & 0xFFFF); }
// Shifting as unsigned brings in zeros for a negative Param: 0x80011234 gives 0x8001.
Word wsaGetAsyncError(LongInt Param) { return static_cast<Word>(static_cast<Cardinal>(Param) >> 16); }
Word wsaGetSelectError(LongInt Param) { return static_cast<Word>(static_cast<Cardinal>(Param) >> 16); }
