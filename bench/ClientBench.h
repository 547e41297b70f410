#pragma once
// The configurator with its polling client, started headless for the client's benchmarks:
// settings in a folder of its own (a TCP/IP connection to a loopback address that is
// never opened), every window made as the program makes them, and the client set to
// poll the first Devices of the 246 addresses.
#include "app/client/ZUVClient.h"

// Starts the program once; later calls answer the same client.
TZUVClient_Form& StartedBenchClient(Integer Devices = ClientDeviceCount);
// The program's resident memory now, in bytes.
double ResidentBytes();
