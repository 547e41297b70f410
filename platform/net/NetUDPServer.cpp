/*
 * Receives datagrams on a listener thread and delivers them to OnUDPRead on the main thread.
 * SetActive builds a TListener with its sockets, wake pipe and thread; Listen pushes what arrives
 * into the shared queue and, when the queue asks for it, posts a Drain, which calls Deliver. The
 * queue and the Alive flag sit in a TListenerShare that posted drains also own, so a drain that
 * runs after deactivation finds Alive false and leaves the server alone.
 */
#include "platform/net/NetUDPServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "platform/net/Address.h"
#include "platform/net/DatagramQueue.h"
#include "platform/net/SocketErrors.h"
#include "platform/rtl/MainThread.h"

// What an activation shares with the drains queued on the main thread, which may
// outlive it.
struct TListenerShare {
    // Cleared on deactivation, so datagrams still queued for the main thread are dropped.
    std::atomic<bool> Alive{true};
    TDatagramQueue Queue{TNetUDPServer::MaxWaitingDatagrams, TNetUDPServer::MaxWaitingBytes};
};

// The sockets of one activation and the thread that listens on them.
struct TNetUDPServer::TListener {
    // Sockets and Bindings run in parallel: Listen uses one index for both, so an entry must be
    // added to each in the same order.
    std::vector<int> Sockets;
    std::vector<TNetSocketBinding> Bindings;
    // A pipe that ends the thread's poll: the destructor writes to the second end and Listen polls
    // the first. The ends stay -1 when activation fails before the pipe is made.
    int Wake[2] = {-1, -1};
    std::thread Thread;
    std::shared_ptr<TListenerShare> Share = std::make_shared<TListenerShare>();
    std::atomic<Int64> Dropped{0};

    // The order matters. Alive goes first, so a posted drain delivers nothing more; the thread is
    // joined before the queue is cleared and the sockets closed, so nothing is pushed after the
    // clearing and no closed descriptor is still polled. After a failed activation no thread was
    // started, and just the descriptors opened so far are closed.
    ~TListener() {
        Share->Alive = false;
        if (Thread.joinable()) {
            char stop = 1;
            ssize_t ignored = write(Wake[1], &stop, 1);
            (void)ignored;
            Thread.join();
        }
        Share->Queue.Clear();
        for (int fd : Sockets) close(fd);
        for (int fd : Wake)
            if (fd >= 0) close(fd);
    }

    void Listen(TNetUDPServer* server) {
        std::vector<pollfd> polls;
        for (int fd : Sockets) polls.push_back({fd, POLLIN, 0});
        polls.push_back({Wake[0], POLLIN, 0});
        // Larger than the biggest UDP payload over IPv4, 65507 bytes, so no datagram is cut.
        std::vector<Byte> buffer(65536);
        for (;;) {
            int rc = poll(polls.data(), polls.size(), -1);
            if (rc < 0 && errno == EINTR) continue;
            // The wake pipe is the last entry; any event on it ends the thread.
            if (rc < 0 || polls.back().revents != 0) return;
            for (std::size_t i = 0; i + 1 < polls.size(); ++i) {
                if (polls[i].revents == 0) continue;
                sockaddr_in from{};
                socklen_t len = sizeof from;
                // The sockets themselves are blocking, and poll can report a datagram that the
                // system then discards; without MSG_DONTWAIT the thread could hang here and miss
                // the wake pipe. One datagram is taken per socket and round, so a busy socket does
                // not hold up the others.
                ssize_t got = recvfrom(Sockets[i], buffer.data(), buffer.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&from), &len);
                if (got < 0) continue;
                TDatagram datagram;
                datagram.Data.assign(buffer.begin(), buffer.begin() + got);
                datagram.Binding = Bindings[i];
                datagram.Binding.PeerIP = FormatDottedIPv4(ntohl(from.sin_addr.s_addr));
                datagram.Binding.PeerPort = ntohs(from.sin_port);
                switch (Share->Queue.Push(std::move(datagram))) {
                case TDatagramQueue::TPushed::Dropped: ++Dropped; break;
                case TDatagramQueue::TPushed::Queued: break;
                case TDatagramQueue::TPushed::DrainWanted:
                    // The lambda holds its own reference to the share, but a plain pointer to the
                    // server, which Drain uses only after testing Alive.
                    QueueOnMainThread([share = Share, server] { Drain(share, server); });
                    break;
                }
            }
        }
    }

    // Hands the datagrams waiting when it starts to the server, in order, on the main
    // thread; those that come meanwhile have a drain of their own queued, so that a
    // flood never keeps the main thread from the rest of its work.
    static void Drain(const std::shared_ptr<TListenerShare>& Share, TNetUDPServer* Server) {
        std::size_t due = Share->Queue.BeginDrain();
        TDatagram datagram;
        try {
            // Alive is tested before each datagram because the handler may have deactivated the
            // server during the one before. The count is fixed at the start: with 3 waiting and 2
            // more arriving meanwhile, this drain hands over 3.
            while (due-- > 0 && Share->Alive && Share->Queue.Pop(datagram))
                Server->Deliver(datagram.Data, datagram.Binding);
        } catch (...) {
            // A handler that raised leaves the rest to another drain.
            if (Share->Alive && Share->Queue.DrainWanted())
                QueueOnMainThread([Share, Server] { Drain(Share, Server); });
            throw;
        }
    }
};
TNetUDPServer::TNetUDPServer(TComponent* AOwner) : TComponent(AOwner) {}

TNetUDPServer::~TNetUDPServer() { FListener.reset(); }

TNetSocketBinding& TNetUDPServer::AddBinding(const String& AIP, Word APort) {
    // The returned reference points into the vector, so adding another binding may invalidate it.
    FBindings.push_back(TNetSocketBinding{AIP, APort, String(), 0});
    return FBindings.back();
}

void TNetUDPServer::Deliver(const std::vector<Byte>& Data, const TNetSocketBinding& Binding) {
    if (OnUDPRead) OnUDPRead(this, Data, Binding);
}

int TNetUDPServer::WaitingDatagrams() const {
    return FListener ? static_cast<int>(FListener->Share->Queue.Count()) : 0;
}

std::size_t TNetUDPServer::WaitingBytes() const { return FListener ? FListener->Share->Queue.Bytes() : 0; }

// The counter belongs to the activation: it reads 0 after deactivation and starts again with the
// next one.
Int64 TNetUDPServer::DroppedDatagrams() const { return FListener ? FListener->Dropped.load() : 0; }

Word TNetUDPServer::BoundPort(int Index) const {
    if (!FListener || Index < 0 || Index >= static_cast<int>(FListener->Bindings.size())) return 0;
    return FListener->Bindings[static_cast<std::size_t>(Index)].Port;
}

void TNetUDPServer::SetActive(bool Value) {
    if (Value == Active()) return;
    if (!Value) {
        FListener.reset();
        return;
    }
    // Until the last line the local pointer owns everything, so an error on the way closes the
    // sockets already bound and leaves the server inactive.
    auto listener = std::make_unique<TListener>();
    // A copy, so the ports filled in below do not reach FBindings: a binding with port 0 asks for
    // a free port again at the next activation.
    std::vector<TNetSocketBinding> wanted = FBindings;
    if (wanted.empty()) wanted.push_back(TNetSocketBinding{"0.0.0.0", FDefaultPort, String(), 0});
    for (TNetSocketBinding binding : wanted) {
        std::uint32_t address = 0;
        if (!ParseDottedIPv4(binding.IP, address)) throw ENetSocketError(WSAEADDRNOTAVAIL);
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) RaiseSocketErrno(errno);
        // Stored before bind, so that a failed bind still gets its socket closed.
        listener->Sockets.push_back(fd);
        int on = FBroadcastEnabled ? 1 : 0;
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(binding.Port);
        at.sin_addr.s_addr = htonl(address);
        if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
            int code = SocketErrorFromErrno(errno);
            throw ENetSocketError(code, SocketErrorText(code) + " (" + binding.IP + ":" +
                                            std::to_string(binding.Port) + ")");
        }
        // For port 0 the system has chosen one; reading it back gives BoundPort and OnUDPRead the
        // real number.
        socklen_t len = sizeof at;
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
        binding.Port = ntohs(at.sin_port);
        listener->Bindings.push_back(binding);
    }
    if (pipe2(listener->Wake, O_CLOEXEC) != 0) RaiseSocketErrno(errno);
    TListener* raw = listener.get();
    // Started last, because Listen reads the sockets, bindings and pipe without a lock. The raw
    // pointer stays valid after the move below, which changes the owner and not the object's
    // address.
    listener->Thread = std::thread([raw, this] { raw->Listen(this); });
    FListener = std::move(listener);
}
