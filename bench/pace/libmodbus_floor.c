/* The floor of one Modbus TCP transaction made by the Modbus library's own client, as
 * the configurator makes it: a probe connection opened and closed, then a connection of
 * its own for the request, the read of one holding register, the connection closed.
 * Runs COUNT transactions (default 500) against 127.0.0.1:PORT, each followed by a
 * sleep of PAUSE_MS (default 10) as the dispatch timer paces them, and prints the CPU
 * milliseconds each took and the transactions per second. */
#include <modbus/modbus.h>
#include <stdlib.h>

#include "paced_run.h"

static int Transaction(void* Arg, int I) {
    (void)I;
    modbus_t* Ctx = Arg;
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
    const int code = RunPaced(count, pauseMs, Transaction, ctx);
    modbus_free(ctx);
    return code;
}
