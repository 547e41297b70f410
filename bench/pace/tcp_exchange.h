/* The Modbus TCP exchange's connections as the configurator makes them: a probe
 * connection opened and closed, then a connection of its own for the request, without
 * Nagle's delay. The callers write the request, read the reply and close it. */
#ifndef TCP_EXCHANGE_H
#define TCP_EXCHANGE_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

static struct sockaddr_in LoopbackPort(int Port) {
    struct sockaddr_in at = {0};
    at.sin_family = AF_INET;
    at.sin_port = htons((unsigned short)Port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return at;
}

/* 1 when the port takes a connection within a second. */
static int Probe(const struct sockaddr_in* At) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    int ok = connect(s, (const struct sockaddr*)At, sizeof *At) == 0;
    if (!ok) {
        struct pollfd p = {s, POLLOUT, 0};
        ok = poll(&p, 1, 1000) == 1 && (p.revents & POLLOUT) != 0;
    }
    close(s);
    return ok;
}

/* The probe, then the connection of the exchange: its socket, or -1. */
static int OpenExchange(const struct sockaddr_in* At) {
    if (!Probe(At)) return -1;
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    const int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (connect(s, (const struct sockaddr*)At, sizeof *At) != 0) {
        close(s);
        return -1;
    }
    return s;
}

#endif
