/* The floor of one Modbus TCP transaction as the configurator makes it: a probe
 * connection opened and closed, then a connection of its own for the request, the read
 * of one holding register written, the reply read, the connection closed. Runs COUNT
 * transactions (default 500) against 127.0.0.1:PORT and prints the CPU milliseconds
 * each took and the transactions per second. With PAUSE_MS each transaction is followed
 * by a sleep of that long, as the configurator's dispatch timer paces its transactions:
 * a process woken from a sleep for each one pays more per transaction than one making
 * them back to back. */
#include <stdio.h>
#include <stdlib.h>

#include "paced_run.h"
#include "tcp_exchange.h"

static int Transaction(void* Arg, int I) {
    const struct sockaddr_in* At = Arg;
    const unsigned short Id = (unsigned short)I;
    const int s = OpenExchange(At);
    if (s < 0) return 0;
    const unsigned char request[12] = {Id >> 8, Id & 0xFF, 0, 0, 0, 6, 247, 3, 0, 0, 0, 1};
    int ok = write(s, request, sizeof request) == (ssize_t)sizeof request;
    unsigned char reply[260];
    if (ok) {
        struct pollfd p = {s, POLLIN, 0};
        ok = poll(&p, 1, 1000) == 1 && read(s, reply, sizeof reply) > 0;
    }
    close(s);
    return ok;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: tcp_floor PORT [COUNT [PAUSE_MS]]\n");
        return 2;
    }
    struct sockaddr_in at = LoopbackPort(atoi(argv[1]));
    const int count = argc > 2 ? atoi(argv[2]) : 500;
    const int pauseMs = argc > 3 ? atoi(argv[3]) : 0;
    return RunPaced(count, pauseMs, Transaction, &at);
}
