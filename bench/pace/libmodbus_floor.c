/* The floor of one Modbus TCP transaction made by the Modbus library's own client, as
 * the configurator makes it: a probe connection opened and closed, then a connection of
 * its own for the request, the read of one holding register, the connection closed.
 * Runs COUNT transactions (default 500) against 127.0.0.1:PORT, each followed by a
 * sleep of PAUSE_MS (default 10) as the dispatch timer paces them, and prints the CPU
 * milliseconds each took and the transactions per second. */
#include <modbus/modbus.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(clockid_t Clock) {
    struct timespec t;
    clock_gettime(Clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int Transaction(modbus_t* Ctx) {
    if (modbus_connect(Ctx) != 0) return 0;  /* the probe */
    modbus_close(Ctx);
    if (modbus_connect(Ctx) != 0) return 0;
    uint16_t value = 0;
    const int ok = modbus_read_registers(Ctx, 0, 1, &value) == 1;
    modbus_close(Ctx);
    return ok;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: libmodbus_floor PORT [COUNT [PAUSE_MS]]\n");
        return 2;
    }
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", atoi(argv[1]));
    if (ctx == NULL) return 1;
    modbus_set_slave(ctx, 247);
    modbus_set_response_timeout(ctx, 1, 0);
    const int count = argc > 2 ? atoi(argv[2]) : 500;
    const int pauseMs = argc > 3 ? atoi(argv[3]) : 10;
    const struct timespec pause = {pauseMs / 1000, (long)(pauseMs % 1000) * 1000000L};
    const double cpu0 = Now(CLOCK_PROCESS_CPUTIME_ID), wall0 = Now(CLOCK_MONOTONIC);
    int done = 0;
    for (int i = 0; i < count; ++i) {
        done += Transaction(ctx);
        if (pauseMs > 0) nanosleep(&pause, NULL);
    }
    const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID) - cpu0, wall = Now(CLOCK_MONOTONIC) - wall0;
    modbus_free(ctx);
    if (done == 0) return 1;
    printf("%.4f %.1f\n", cpu / done, done * 1e3 / wall);
    return 0;
}
