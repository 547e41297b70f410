#pragma once
// Sockets on 127.0.0.1 with ports the system picks, for tests that play a network peer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A TCP socket bound to 127.0.0.1 and listening; Port receives the port it got.
inline int ListenOnLoopback(unsigned short& Port) {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t len = sizeof at;
    getsockname(s, reinterpret_cast<sockaddr*>(&at), &len);
    Port = ntohs(at.sin_port);
    listen(s, 4);
    return s;
}

// A port on 127.0.0.1 that nobody listens on.
inline unsigned short ClosedLoopbackPort() {
    unsigned short port = 0;
    close(ListenOnLoopback(port));
    return port;
}
