#pragma once
// Peers for the socket tests, all on 127.0.0.1 with ports the system picks.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "tests/support/LoopbackSockets.h"

// Every socket test runs with the loopback guard on, also when started by hand.
inline const bool kGuardOn = (setenv("NET_LOOPBACK_ONLY", "1", 1), true);

// A TCP listener that accepts one connection and echoes what it gets, keeps silent
// until the client goes, says "bye" and closes, or resets the connection at once.
class LoopbackServer {
public:
    enum Mode { Echo, Silent, ByeAndClose, Reset };
    explicit LoopbackServer(Mode mode) {
        FListen = ListenOnLoopback(FPort);
        FThread = std::thread([this, mode] {
            int c = accept(FListen, nullptr, nullptr);
            if (c < 0) return;
            if (mode == Reset) {
                linger hard{1, 0};  // closing with a zero linger sends a reset
                setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                close(c);
                FDone.set_value();
                return;
            }
            if (mode == ByeAndClose) {
                send(c, "bye", 3, MSG_NOSIGNAL);
                close(c);
                return;
            }
            char buf[4096];
            ssize_t got;
            while ((got = recv(c, buf, sizeof buf, 0)) > 0)
                if (mode == Echo) send(c, buf, static_cast<std::size_t>(got), MSG_NOSIGNAL);
            close(c);
        });
    }
    ~LoopbackServer() {
        shutdown(FListen, SHUT_RDWR);  // ends an accept still waiting
        FThread.join();
        close(FListen);
    }
    unsigned short Port() const { return FPort; }
    // True once a Reset server has reset its connection (within a generous limit).
    bool WaitForReset() { return FDone.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready; }

private:
    std::promise<void> FDone;
    int FListen = -1;
    unsigned short FPort = 0;
    std::thread FThread;
};

