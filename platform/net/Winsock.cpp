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
#include <utility>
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
    // Type is the socket's type when the caller knows it (SOCK_STREAM...), else 0.
    explicit TSocketObject(int fd, bool connected = false, int type = 0) : Fd(fd), Connected(connected) {
        if (type == 0) {
            socklen_t len = sizeof type;
            if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0) type = 0;
        }
        Stream = type == SOCK_STREAM;
    }
    ~TSocketObject() override { Close(); }
    void Close() override;

    int Fd;
    SOCKET Handle = 0;
    bool Stream = false;  // a connection that can end (TCP), not datagrams
    std::atomic<bool> NonBlocking{false};
    std::atomic<bool> Listening{false};
    std::atomic<bool> Connecting{false};

    // The connect's outcome, under Lock: whichever thread first sees a non-blocking
    // connect finish (the watcher, select, getsockopt) takes the system's error once
    // and keeps it here for the others.
    std::mutex Lock;
    bool Connected = false;    // a connection was made (or accepted)
    int ConnectError = 0;      // errno of a failed connect, until SO_ERROR is read
    int ResetError = 0;        // errno of a reset that came before the connect was seen
    bool ConnectUnreported = false;  // an outcome the watcher has yet to report...
    int ConnectOutcome = 0;          // ...and its errno (SO_ERROR does not clear this one)

    // WSAAsyncSelect state, under Lock.
    std::uintptr_t Window = 0;
    DWORD Msg = 0;
    long Events = 0;
    long Enabled = 0;  // events that may be reported now (a report disables until re-enabled)
    bool InputParked = false;  // input is waiting that nobody may be told of yet
    bool Ended = false;        // the connection ended or never came: nothing more to report
    int Wake[2] = {-1, -1};
    std::thread Watcher;
    bool StopWatching = false;

    // Finishes a connect in progress when the socket shows it is done: Seen holds the
    // poll bits the caller has just read for POLLOUT, or 0 to look now. Under Lock.
    void SettleConnect(short Seen = 0);
    void Reenable(long event);
    // A connect or listen began: the watcher looks at the socket again.
    void Restart(long event);
    void StopWatcher();
    void Watch();

private:
    void WakeWatcher();  // under Lock
};

void TSocketObject::Close() {
    StopWatcher();
    if (Fd >= 0) {
        ::close(Fd);
        Fd = -1;
    }
}

void TSocketObject::SettleConnect(short Seen) {
    if (!Connecting) return;
    constexpr short Done = POLLOUT | POLLERR | POLLHUP;
    if ((Seen & Done) == 0) {
        pollfd p{Fd, POLLOUT, 0};
        if (::poll(&p, 1, 0) <= 0 || (p.revents & Done) == 0) return;
        Seen = p.revents;
    }
    // A socket that reports no error has none to read: the system raises POLLERR
    // whenever one is pending.
    int error = 0;
    if ((Seen & (POLLERR | POLLHUP)) != 0) {
        socklen_t len = sizeof error;
        ::getsockopt(Fd, SOL_SOCKET, SO_ERROR, &error, &len);
    }
    Connecting = false;
    ConnectUnreported = true;
    ConnectOutcome = error == ECONNRESET || error == EPIPE ? 0 : error;
    // A reset means the connection was made first; it ends the connection, not the connect.
    if (error == 0 || error == ECONNRESET || error == EPIPE) {
        Connected = true;
        ResetError = error;
    } else {
        ConnectError = error;
    }
}

void TSocketObject::WakeWatcher() {
    char c = 1;
    if (Wake[1] >= 0 && ::write(Wake[1], &c, 1) < 0) {
        // the pipe is full: a wake-up is pending anyway
    }
}

void TSocketObject::Reenable(long event) {
    std::lock_guard<std::mutex> guard(Lock);
    if ((Events & event) == 0) return;
    if ((Enabled & event) != 0 && !InputParked) return;
    Enabled |= event;
    InputParked = false;
    WakeWatcher();
}

void TSocketObject::Restart(long event) {
    std::lock_guard<std::mutex> guard(Lock);
    Ended = false;
    Enabled |= Events & event;
    WakeWatcher();
}

void TSocketObject::StopWatcher() {
    {
        std::lock_guard<std::mutex> guard(Lock);
        StopWatching = true;
        WakeWatcher();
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
// (recv, send, accept) enables it again. It asks the system only for what can still be
// reported: a hang-up or an error is signalled whatever is asked for and lasts, so a
// socket with nothing left to ask about is not polled at all until a call changes that.
// The end of a connection is reported once, after the input that came before it, and
// then the socket is left alone.
void TSocketObject::Watch() {
    bool hungUp = false;  // the peer is gone: only waiting input and the close are left
    for (;;) {
        std::uintptr_t window;
        DWORD msg;
        long enabled;
        int wakeFd, resetErrno;
        bool parked, ended, connected, unreported;
        {
            std::lock_guard<std::mutex> guard(Lock);
            if (StopWatching) return;
            enabled = Enabled;
            window = Window;
            msg = Msg;
            wakeFd = Wake[0];
            parked = InputParked;
            ended = Ended;
            connected = Connected;
            unreported = ConnectUnreported;  // another call saw the connect finish
            resetErrno = ResetError;
        }
        short got = 0;
        if (!unreported) {
            const bool connecting = Connecting;
            // A stream socket that is neither connected, connecting nor listening has
            // nothing to tell (the system calls it hung up) until connect or listen.
            const bool idle = Stream && !connecting && !connected && !Listening;
            short want = 0;
            if (!ended && !idle) {
                if (!parked && (enabled & (FD_READ | FD_ACCEPT | FD_CLOSE))) want |= POLLIN;
                if (connecting || (!hungUp && (enabled & FD_WRITE))) want |= POLLOUT;
            }
            pollfd p[2] = {{want != 0 ? Fd : -1, want, 0}, {wakeFd, POLLIN, 0}};
            int rc = ::poll(p, 2, -1);
            if (rc < 0 && errno == EINTR) continue;
            if (rc < 0) return;
            if (p[1].revents) {
                char drain[16];
                if (::read(wakeFd, drain, sizeof drain) < 0) {
                }
                continue;
            }
            got = p[0].revents;
            if (got == 0) continue;
        }
        long report = 0;
        int connectCode = 0;
        bool finished = false, waiting = false;
        {
            std::lock_guard<std::mutex> guard(Lock);
            SettleConnect();
            // Input on a socket that was still connecting means the connect is done: it
            // is reported before the input, in the order it happened.
            if (ConnectUnreported) {
                ConnectUnreported = false;
                if (enabled & FD_CONNECT) {
                    report |= FD_CONNECT;
                    connectCode = SocketErrorFromErrno(ConnectOutcome);
                }
                if (!Connected) {
                    finished = true;  // a failed connect is all there is to tell
                } else {
                    resetErrno = ResetError;
                    if (ResetError != 0) {
                        hungUp = true;
                        got |= POLLHUP;  // look for the end at once
                    } else if (enabled & FD_WRITE) {
                        report |= FD_WRITE;
                    }
                }
            } else if ((got & POLLOUT) && !hungUp && (enabled & FD_WRITE)) {
                report |= FD_WRITE;
            }
        }
        if (Stream && (got & (POLLHUP | POLLERR))) hungUp = true;
        int closeErrno = resetErrno;
        if (!finished && (got & (POLLIN | POLLHUP | POLLERR))) {
            if (Listening) {
                if (enabled & FD_ACCEPT)
                    report |= FD_ACCEPT;
                else
                    waiting = (got & POLLIN) != 0;
            } else {
                char probe;
                ssize_t n = ::recv(Fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
                const int peekErrno = n < 0 ? errno : 0;
                // A datagram, even an empty one, is input; a datagram socket's error (a
                // refusal from the peer's host) is consumed by the look and ends nothing.
                if (n > 0 || (n == 0 && !Stream)) {
                    if (enabled & FD_READ)
                        report |= FD_READ;
                    else
                        waiting = true;
                } else if (Stream && (n == 0 || peekErrno != EAGAIN)) {
                    if (peekErrno != 0) closeErrno = peekErrno;
                    if (enabled & FD_CLOSE) report |= FD_CLOSE;
                    finished = true;
                    hungUp = true;
                }
            }
        }
        if (hungUp) report &= ~FD_WRITE;
        {
            std::lock_guard<std::mutex> guard(Lock);
            Enabled &= ~report;
            if (waiting) InputParked = true;  // look again after a re-enable
            if (finished) {
                Enabled &= ~(FD_READ | FD_WRITE | FD_ACCEPT);
                Ended = true;
            }
        }
        for (long event : {FD_CONNECT, FD_ACCEPT, FD_READ, FD_WRITE, FD_CLOSE}) {
            if ((report & event) == 0) continue;
            const int code = event == FD_CONNECT ? connectCode : event == FD_CLOSE ? SocketErrorFromErrno(closeErrno) : 0;
            Post(window, msg, Handle, event, code);
        }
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
    auto object = std::make_shared<TSocketObject>(fd, false, Type & ~(SOCK_NONBLOCK | SOCK_CLOEXEC));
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
    if (::listen(o->Fd, Backlog) != 0) return FailErrno();
    o->Listening = true;
    o->Restart(FD_ACCEPT);
    return 0;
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
            auto object = std::make_shared<TSocketObject>(fd, true);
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
    {
        std::lock_guard<std::mutex> guard(o->Lock);
        o->ConnectError = o->ResetError = o->ConnectOutcome = 0;
        o->ConnectUnreported = false;
    }
    // Marked once the system has the connect, not before: until then a stream socket is
    // writable and hung up, which a watcher looking just then would take for a connect
    // made. The watcher does not look at a stream socket that is neither connecting nor
    // connected, so it sees nothing of the connection (not even input) before the mark.
    const bool made = ::connect(o->Fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    if (!made && errno != EINPROGRESS) return FailErrno();
    o->Connecting = true;
    o->Restart(FD_CONNECT);  // a connect made at once is reported by the watcher too
    if (made) return 0;
    if (o->NonBlocking) return Fail(WSAEWOULDBLOCK);
    if (!WaitBlocking(*o, POLLOUT)) return SOCKET_ERROR;
    std::lock_guard<std::mutex> guard(o->Lock);
    o->SettleConnect();
    o->ConnectUnreported = false;
    const int error = std::exchange(o->ConnectError, 0);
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
        int error = 0;
        {
            std::lock_guard<std::mutex> guard(o->Lock);
            o->SettleConnect();
            error = std::exchange(o->ConnectError, 0);
            // While a connect is under way its error belongs to whoever sees it finish.
            if (error == 0 && !o->Connecting) {
                socklen_t len = sizeof error;
                ::getsockopt(o->Fd, SOL_SOCKET, SO_ERROR, &error, &len);
            }
        }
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
            bool failed;
            {
                std::lock_guard<std::mutex> guard(o.Lock);
                if (done) o.SettleConnect(got);
                failed = o.ConnectError != 0;
            }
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
