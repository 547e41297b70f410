#include "platform/net/Winsock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Address.h"
#include "platform/net/LoopbackGuard.h"
#include "platform/net/Resolver.h"
#include "platform/net/SocketWait.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/LastError.h"
#include "platform/rtl/MainThread.h"
#include "platform/win/MessageQueue.h"

namespace {
std::atomic<int> gStartups{0};

std::mutex gPosterLock;
// By default a socket's notification is posted to its window, like any message.
TSocketMessagePoster& Poster() {
    static auto* poster = new TSocketMessagePoster(
        [](std::uintptr_t window, DWORD msg, std::uintptr_t wparam, std::intptr_t lparam) {
            PostMessage(reinterpret_cast<HWND>(window), msg, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
        });
    return *poster;
}

// A socket in the handle table. The descriptor is always non-blocking; a socket the
// program treats as blocking waits in the layer.
class TSocketObject : public THandleObject {
public:
    explicit TSocketObject(int fd) : Fd(fd) {}
    ~TSocketObject() override { Close(); }
    void Close() override;

    int Fd;
    SOCKET Handle = 0;
    bool NonBlocking = false;
    std::atomic<bool> Connecting{false};
    int ConnectError = 0;  // errno of a failed non-blocking connect, kept for SO_ERROR

    // WSAAsyncSelect state, under Lock.
    std::mutex Lock;
    std::uintptr_t Window = 0;
    DWORD Msg = 0;
    long Events = 0;
    long Enabled = 0;  // events that may be reported now (a report disables until re-enabled)
    bool InputParked = false;  // input is waiting that nobody may be told of yet
    int Wake[2] = {-1, -1};
    std::thread Watcher;
    bool StopWatching = false;

    void Reenable(long event);
    void StopWatcher();
    void Watch();
};

void TSocketObject::Close() {
    StopWatcher();
    if (Fd >= 0) {
        ::close(Fd);
        Fd = -1;
    }
}

void TSocketObject::Reenable(long event) {
    std::lock_guard<std::mutex> guard(Lock);
    if ((Events & event) == 0) return;
    if ((Enabled & event) != 0 && !InputParked) return;
    Enabled |= event;
    InputParked = false;
    char c = 1;
    if (Wake[1] >= 0 && ::write(Wake[1], &c, 1) < 0) {
    }
}

void TSocketObject::StopWatcher() {
    {
        std::lock_guard<std::mutex> guard(Lock);
        StopWatching = true;
        char c = 1;
        if (Wake[1] >= 0 && ::write(Wake[1], &c, 1) < 0) {
        }
    }
    if (Watcher.joinable() && Watcher.get_id() != std::this_thread::get_id()) Watcher.join();
    std::lock_guard<std::mutex> guard(Lock);
    for (int& fd : Wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    StopWatching = false;
}

void Post(std::uintptr_t window, DWORD msg, std::uintptr_t wparam, long event, int error) {
    std::intptr_t lparam = (static_cast<std::intptr_t>(error) << 16) | event;
    QueueOnMainThread([=] {
        TSocketMessagePoster poster;
        {
            std::lock_guard<std::mutex> guard(gPosterLock);
            poster = Poster();
        }
        if (poster) poster(window, msg, wparam, lparam);
    });
}

// The watcher reports each enabled event once, until the call that consumes it
// (recv, send, accept) enables it again.
void TSocketObject::Watch() {
    for (;;) {
        short want = 0;
        std::uintptr_t window;
        DWORD msg;
        long enabled;
        int wakeFd;
        bool parked;
        {
            std::lock_guard<std::mutex> guard(Lock);
            if (StopWatching) return;
            enabled = Enabled;
            window = Window;
            msg = Msg;
            wakeFd = Wake[0];
            parked = InputParked;
        }
        if (!parked && (enabled & (FD_READ | FD_ACCEPT | FD_CLOSE))) want |= POLLIN;
        if ((enabled & FD_WRITE) || (Connecting && (enabled & FD_CONNECT))) want |= POLLOUT;
        pollfd p[2] = {{Fd, want, 0}, {wakeFd, POLLIN, 0}};
        int rc = ::poll(p, 2, -1);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return;
        if (p[1].revents) {
            char drain[16];
            if (::read(wakeFd, drain, sizeof drain) < 0) {
            }
            continue;
        }
        long report = 0;
        int error = 0;
        // Input on a socket still marked connecting means the connect is done: it is
        // reported before the input, in the order it happened.
        if ((p[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLIN)) && Connecting) {
            int soError = 0;
            socklen_t len = sizeof soError;
            ::getsockopt(Fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            Connecting = false;
            ConnectError = soError;
            if (enabled & FD_CONNECT) {
                report |= FD_CONNECT;
                error = SocketErrorFromErrno(soError);
            }
            if (soError == 0 && (enabled & FD_WRITE)) report |= FD_WRITE;
        } else if (p[0].revents & POLLOUT) {
            if (enabled & FD_WRITE) report |= FD_WRITE;
        }
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            int listening = 0;
            socklen_t len = sizeof listening;
            ::getsockopt(Fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len);
            if (listening) {
                if (enabled & FD_ACCEPT) report |= FD_ACCEPT;
            } else {
                char probe;
                ssize_t got = ::recv(Fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
                if (got > 0 && (enabled & FD_READ)) report |= FD_READ;
                if (got == 0 || (got < 0 && errno != EAGAIN)) {
                    if (enabled & FD_CLOSE) report |= FD_CLOSE;
                    if (got < 0) error = SocketErrorFromErrno(errno);
                    std::lock_guard<std::mutex> guard(Lock);
                    Enabled &= ~FD_READ;  // nothing more will arrive
                }
            }
        }
        if (report == 0) {
            // Input waits that may not be reported yet; look again after a re-enable.
            std::lock_guard<std::mutex> guard(Lock);
            if (p[0].revents & POLLIN) InputParked = true;
            continue;
        }
        {
            std::lock_guard<std::mutex> guard(Lock);
            Enabled &= ~report;
        }
        for (long event : {FD_CONNECT, FD_ACCEPT, FD_READ, FD_WRITE, FD_CLOSE})
            if (report & event) Post(window, msg, Handle, event, event == FD_READ ? 0 : error);
    }
}

std::shared_ptr<TSocketObject> Find(SOCKET s) {
    auto object = FindHandleOf<TSocketObject>(static_cast<HANDLE>(s));
    if (!object) SetLastError(WSAENOTSOCK);
    return object;
}

int Fail(int code) {
    SetLastError(static_cast<DWORD>(code));
    return SOCKET_ERROR;
}

int FailErrno() { return Fail(SocketErrorFromErrno(errno)); }

// Waits for a blocking socket; false with the error set when the wait failed.
bool WaitBlocking(TSocketObject& o, short events) {
    if (WaitForSocket(o.Fd, events, SOCKET_WAIT_FOREVER) < 0) {
        FailErrno();
        return false;
    }
    return true;
}

std::uint32_t DestinationOf(const sockaddr* name) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(name)->sin_addr.s_addr);
}
}  // namespace

namespace Winsock {

void FdZero(fd_set* Set) { Set->fd_count = 0; }

void FdSet(SOCKET S, fd_set* Set) {
    if (FdIsSet(S, Set) || Set->fd_count >= FD_SETSIZE_WS) return;
    Set->fd_array[Set->fd_count++] = S;
}

bool FdIsSet(SOCKET S, const fd_set* Set) {
    for (unsigned i = 0; i < Set->fd_count; ++i)
        if (Set->fd_array[i] == S) return true;
    return false;
}

int WSAStartup(Word VersionRequested, WSADATA* Data) {
    const int major = VersionRequested & 0xFF, minor = VersionRequested >> 8;
    if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
    if (Data != nullptr) {
        std::memset(Data, 0, sizeof *Data);
        Data->wVersion = (major > 2 || (major == 2 && minor > 2)) ? 0x0202 : VersionRequested;
        Data->wHighVersion = 0x0202;
        std::strcpy(Data->szDescription, "POSIX sockets");
        std::strcpy(Data->szSystemStatus, "Running");
        Data->iMaxSockets = 32767;
        Data->iMaxUdpDg = 65467;
    }
    ++gStartups;
    return 0;
}

int WSACleanup() {
    if (gStartups <= 0) return Fail(WSANOTINITIALISED);
    --gStartups;
    return 0;
}

int WSAGetLastError() { return static_cast<int>(GetLastError()); }

void WSASetLastError(int Error) { SetLastError(static_cast<DWORD>(Error)); }

int WSACancelBlockingCall() { return 0; }

bool WSAIsBlocking() { return false; }

SOCKET socket(int Family, int Type, int Protocol) {
    if (gStartups <= 0) {
        Fail(WSANOTINITIALISED);
        return INVALID_SOCKET;
    }
    int fd = ::socket(Family, Type | SOCK_NONBLOCK | SOCK_CLOEXEC, Protocol);
    if (fd < 0) {
        FailErrno();
        return INVALID_SOCKET;
    }
    auto object = std::make_shared<TSocketObject>(fd);
    SOCKET s = static_cast<SOCKET>(AddHandle(object));
    object->Handle = s;
    return s;
}

int closesocket(SOCKET S) {
    if (!Find(S)) return SOCKET_ERROR;
    CloseHandle(static_cast<HANDLE>(S));
    return 0;
}

int bind(SOCKET S, const sockaddr* Name, int NameLen) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    return ::bind(o->Fd, Name, static_cast<socklen_t>(NameLen)) == 0 ? 0 : FailErrno();
}

int listen(SOCKET S, int Backlog) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    return ::listen(o->Fd, Backlog) == 0 ? 0 : FailErrno();
}

SOCKET accept(SOCKET S, sockaddr* Addr, int* AddrLen) {
    auto o = Find(S);
    if (!o) return INVALID_SOCKET;
    for (;;) {
        socklen_t len = AddrLen != nullptr ? static_cast<socklen_t>(*AddrLen) : 0;
        int fd = ::accept4(o->Fd, Addr, AddrLen != nullptr ? &len : nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            o->Reenable(FD_ACCEPT);
            if (AddrLen != nullptr) *AddrLen = static_cast<int>(len);
            auto object = std::make_shared<TSocketObject>(fd);
            SOCKET s = static_cast<SOCKET>(AddHandle(object));
            object->Handle = s;
            return s;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN || o->NonBlocking) {
            if (errno == EAGAIN) o->Reenable(FD_ACCEPT);
            FailErrno();
            return INVALID_SOCKET;
        }
        if (!WaitBlocking(*o, POLLIN)) return INVALID_SOCKET;
    }
}

int connect(SOCKET S, const sockaddr* Name, int NameLen) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    if (Name == nullptr || NameLen < static_cast<int>(sizeof(sockaddr_in))) return Fail(WSAEFAULT);
    sockaddr_in to = *reinterpret_cast<const sockaddr_in*>(Name);
    std::uint32_t address = DestinationOf(Name);
    if (CheckDestination(address) != 0) return Fail(WSAEACCES);
    to.sin_addr.s_addr = htonl(GuardedDestination(address));
    o->ConnectError = 0;
    // Marked before the call: a watcher thread may see the socket writable (and even
    // readable) before ::connect returns, and the connect must be reported first.
    o->Connecting = true;
    if (::connect(o->Fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        o->Reenable(FD_CONNECT);  // reported by the watcher, as an asynchronous connect is
        return 0;
    }
    if (errno != EINPROGRESS) {
        o->Connecting = false;
        return FailErrno();
    }
    o->Reenable(FD_CONNECT);
    if (o->NonBlocking) return Fail(WSAEWOULDBLOCK);
    if (!WaitBlocking(*o, POLLOUT)) return SOCKET_ERROR;
    int error = 0;
    socklen_t len = sizeof error;
    ::getsockopt(o->Fd, SOL_SOCKET, SO_ERROR, &error, &len);
    o->Connecting = false;
    return error == 0 ? 0 : Fail(SocketErrorFromErrno(error));
}

int recv(SOCKET S, char* Buf, int Len, int Flags) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    for (;;) {
        ssize_t got = ::recv(o->Fd, Buf, static_cast<std::size_t>(Len < 0 ? 0 : Len), Flags);
        if (got >= 0 || errno != EAGAIN || o->NonBlocking) {
            o->Reenable(FD_READ);
            if (got >= 0) return static_cast<int>(got);
            if (errno == EINTR) continue;
            return FailErrno();
        }
        if (!WaitBlocking(*o, POLLIN)) return SOCKET_ERROR;
    }
}

int send(SOCKET S, const char* Buf, int Len, int Flags) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    for (;;) {
        ssize_t sent = ::send(o->Fd, Buf, static_cast<std::size_t>(Len < 0 ? 0 : Len), Flags | MSG_NOSIGNAL);
        if (sent >= 0) return static_cast<int>(sent);
        if (errno == EINTR) continue;
        if (errno != EAGAIN || o->NonBlocking) {
            if (errno == EAGAIN) o->Reenable(FD_WRITE);
            return FailErrno();
        }
        if (!WaitBlocking(*o, POLLOUT)) return SOCKET_ERROR;
    }
}

int recvfrom(SOCKET S, char* Buf, int Len, int Flags, sockaddr* From, int* FromLen) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    for (;;) {
        socklen_t len = FromLen != nullptr ? static_cast<socklen_t>(*FromLen) : 0;
        ssize_t got = ::recvfrom(o->Fd, Buf, static_cast<std::size_t>(Len < 0 ? 0 : Len), Flags, From,
                                 FromLen != nullptr ? &len : nullptr);
        if (got >= 0 || errno != EAGAIN || o->NonBlocking) {
            o->Reenable(FD_READ);
            if (got >= 0) {
                if (FromLen != nullptr) *FromLen = static_cast<int>(len);
                return static_cast<int>(got);
            }
            if (errno == EINTR) continue;
            return FailErrno();
        }
        if (!WaitBlocking(*o, POLLIN)) return SOCKET_ERROR;
    }
}

int sendto(SOCKET S, const char* Buf, int Len, int Flags, const sockaddr* To, int ToLen) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    if (To == nullptr || ToLen < static_cast<int>(sizeof(sockaddr_in))) return Fail(WSAEFAULT);
    sockaddr_in to = *reinterpret_cast<const sockaddr_in*>(To);
    std::uint32_t address = GuardedDestination(DestinationOf(To));
    if (CheckDestination(address) != 0) return Fail(WSAEACCES);
    to.sin_addr.s_addr = htonl(address);
    for (;;) {
        ssize_t sent = ::sendto(o->Fd, Buf, static_cast<std::size_t>(Len < 0 ? 0 : Len), Flags | MSG_NOSIGNAL,
                                reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (sent >= 0) return static_cast<int>(sent);
        if (errno == EINTR) continue;
        if (errno != EAGAIN || o->NonBlocking) return FailErrno();
        if (!WaitBlocking(*o, POLLOUT)) return SOCKET_ERROR;
    }
}

int shutdown(SOCKET S, int How) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    return ::shutdown(o->Fd, How) == 0 ? 0 : FailErrno();
}

int setsockopt(SOCKET S, int Level, int OptName, const char* OptVal, int OptLen) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    return ::setsockopt(o->Fd, Level, OptName, OptVal, static_cast<socklen_t>(OptLen)) == 0 ? 0 : FailErrno();
}

int getsockopt(SOCKET S, int Level, int OptName, char* OptVal, int* OptLen) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    if (Level == SOL_SOCKET && OptName == SO_ERROR && OptVal != nullptr && OptLen != nullptr &&
        *OptLen >= static_cast<int>(sizeof(int))) {
        int error = o->ConnectError;
        if (error == 0) {
            socklen_t len = sizeof error;
            ::getsockopt(o->Fd, SOL_SOCKET, SO_ERROR, &error, &len);
        }
        o->ConnectError = 0;
        int code = SocketErrorFromErrno(error);
        std::memcpy(OptVal, &code, sizeof code);
        *OptLen = sizeof code;
        return 0;
    }
    socklen_t len = OptLen != nullptr ? static_cast<socklen_t>(*OptLen) : 0;
    if (::getsockopt(o->Fd, Level, OptName, OptVal, &len) != 0) return FailErrno();
    if (OptLen != nullptr) *OptLen = static_cast<int>(len);
    return 0;
}

int ioctlsocket(SOCKET S, long Cmd, unsigned long* Arg) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    if (Arg == nullptr) return Fail(WSAEFAULT);
    if (Cmd == static_cast<long>(FIONBIO)) {
        std::lock_guard<std::mutex> guard(o->Lock);
        if (*Arg == 0 && o->Events != 0) return Fail(WSAEINVAL);  // async sockets stay non-blocking
        o->NonBlocking = *Arg != 0;
        return 0;
    }
    if (Cmd == static_cast<long>(FIONREAD)) {
        int waiting = 0;
        if (::ioctl(o->Fd, FIONREAD, &waiting) != 0) return FailErrno();
        *Arg = static_cast<unsigned long>(waiting);
        return 0;
    }
    return Fail(WSAEINVAL);
}

int getpeername(SOCKET S, sockaddr* Name, int* NameLen) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    socklen_t len = static_cast<socklen_t>(*NameLen);
    if (::getpeername(o->Fd, Name, &len) != 0) return FailErrno();
    *NameLen = static_cast<int>(len);
    return 0;
}

int getsockname(SOCKET S, sockaddr* Name, int* NameLen) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    socklen_t len = static_cast<socklen_t>(*NameLen);
    if (::getsockname(o->Fd, Name, &len) != 0) return FailErrno();
    *NameLen = static_cast<int>(len);
    return 0;
}

int select(int, fd_set* ReadFds, fd_set* WriteFds, fd_set* ExceptFds, const timeval* Timeout) {
    struct Entry {
        SOCKET Socket;
        std::shared_ptr<TSocketObject> Object;
        short Events;
    };
    std::vector<Entry> entries;
    auto add = [&](fd_set* set, short events) {
        if (set == nullptr) return true;
        for (unsigned i = 0; i < set->fd_count; ++i) {
            auto o = Find(set->fd_array[i]);
            if (!o) return false;
            entries.push_back({set->fd_array[i], o, events});
        }
        return true;
    };
    if (!add(ReadFds, POLLIN) || !add(WriteFds, POLLOUT) || !add(ExceptFds, POLLOUT | POLLPRI)) return SOCKET_ERROR;
    if (entries.empty()) return Fail(WSAEINVAL);

    std::vector<pollfd> polls;
    for (const Entry& e : entries) polls.push_back({e.Object->Fd, e.Events, 0});
    DWORD timeout = SOCKET_WAIT_FOREVER;
    if (Timeout != nullptr)
        timeout = static_cast<DWORD>(Timeout->tv_sec * 1000 + (Timeout->tv_usec + 999) / 1000);

    // Readiness as the platform reports it: a failed connect is an exception, not
    // writability; a finished one is writability.
    std::vector<bool> ready(entries.size(), false);
    int count = 0;
    if (WaitForSockets(polls.data(), polls.size(), timeout) < 0) return FailErrno();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TSocketObject& o = *entries[i].Object;
        short got = polls[i].revents;
        bool is = false;
        if (entries[i].Events == POLLIN) {
            is = (got & (POLLIN | POLLHUP | POLLERR)) != 0;
        } else {
            bool done = (got & (POLLOUT | POLLERR | POLLHUP)) != 0;
            if (done && o.Connecting) {
                int error = 0;
                socklen_t len = sizeof error;
                ::getsockopt(o.Fd, SOL_SOCKET, SO_ERROR, &error, &len);
                o.Connecting = false;
                o.ConnectError = error;
            }
            const bool failed = o.ConnectError != 0;
            if (entries[i].Events == POLLOUT)
                is = (got & POLLOUT) != 0 && !failed;
            else
                is = (got & POLLPRI) != 0 || (done && failed);
        }
        ready[i] = is;
        if (is) ++count;
    }
    // A failed connect asked only for writability reports nothing, at once, rather
    // than waiting out the time-out for nothing.
    std::size_t i = 0;
    for (fd_set* set : {ReadFds, WriteFds, ExceptFds}) {
        if (set == nullptr) continue;
        unsigned n = set->fd_count;
        FdZero(set);
        for (unsigned k = 0; k < n; ++k, ++i)
            if (ready[i]) FdSet(entries[i].Socket, set);
    }
    return count;
}

int gethostname(char* Name, int NameLen) {
    if (Name == nullptr || NameLen <= 0) return Fail(WSAEFAULT);
    return ::gethostname(Name, static_cast<std::size_t>(NameLen)) == 0 ? 0 : Fail(WSAEFAULT);
}

namespace {
struct HostResult {
    hostent Host{};
    in_addr Address{};
    char* Addresses[2] = {nullptr, nullptr};
    char* Aliases[1] = {nullptr};
    std::string Name;

    hostent* Fill(const std::string& name, std::uint32_t address) {
        Name = name;
        Address.s_addr = htonl(address);
        Addresses[0] = reinterpret_cast<char*>(&Address);
        Host.h_name = Name.data();
        Host.h_aliases = Aliases;
        Host.h_addrtype = AF_INET;
        Host.h_length = 4;
        Host.h_addr_list = Addresses;
        return &Host;
    }
};
thread_local HostResult tHost;
thread_local servent tServ;
thread_local char tServBuffer[1024];
thread_local char tDotted[16];
}  // namespace

hostent* gethostbyname(const char* Name) {
    std::uint32_t address = 0;
    int rc = ResolveHostName(Name != nullptr ? Name : "", address);
    if (rc != 0) {
        Fail(rc);
        return nullptr;
    }
    return tHost.Fill(Name, address);
}

hostent* gethostbyaddr(const char* Addr, int Len, int Type) {
    if (Addr == nullptr || Len != 4 || Type != AF_INET) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    in_addr in;
    std::memcpy(&in, Addr, 4);
    std::uint32_t address = ntohl(in.s_addr);
    // Only names this machine knows without asking a server: its own loopback.
    if (!IsLoopbackIPv4(address)) {
        Fail(WSANO_DATA);
        return nullptr;
    }
    return tHost.Fill("localhost", address);
}

servent* getservbyname(const char* Name, const char* Proto) {
    servent* result = nullptr;
    if (::getservbyname_r(Name, Proto, &tServ, tServBuffer, sizeof tServBuffer, &result) != 0 || result == nullptr) {
        Fail(WSANO_DATA);
        return nullptr;
    }
    return result;
}

servent* getservbyport(int Port, const char* Proto) {
    servent* result = nullptr;
    if (::getservbyport_r(Port, Proto, &tServ, tServBuffer, sizeof tServBuffer, &result) != 0 || result == nullptr) {
        Fail(WSANO_DATA);
        return nullptr;
    }
    return result;
}

in_addr_t inet_addr(const char* Text) {
    std::uint32_t address = 0;
    if (Text == nullptr || !ParseDottedIPv4(Text, address)) return INADDR_NONE;
    return htonl(address);
}

char* inet_ntoa(in_addr In) {
    std::string text = FormatDottedIPv4(ntohl(In.s_addr));
    std::memcpy(tDotted, text.c_str(), text.size() + 1);
    return tDotted;
}

int WSAAsyncSelect(SOCKET S, std::uintptr_t Window, DWORD Msg, long Events) {
    auto o = Find(S);
    if (!o) return SOCKET_ERROR;
    o->StopWatcher();
    std::lock_guard<std::mutex> guard(o->Lock);
    o->Window = Window;
    o->Msg = Msg;
    o->Events = Events;
    o->Enabled = Events;
    if (Events == 0) return 0;
    o->NonBlocking = true;
    if (::pipe2(o->Wake, O_CLOEXEC | O_NONBLOCK) != 0) return FailErrno();
    TSocketObject* raw = o.get();
    o->Watcher = std::thread([raw] { raw->Watch(); });
    return 0;
}

}  // namespace Winsock

void SetSocketMessagePoster(TSocketMessagePoster Poster_) {
    std::lock_guard<std::mutex> guard(gPosterLock);
    Poster() = std::move(Poster_);
}
