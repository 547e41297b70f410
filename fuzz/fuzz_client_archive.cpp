// Fuzz target for the client archive file reader and the instrument archive image
// reader, both on memory streams.
#include <cstdlib>

#include "fuzz/ClientArchiveHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fuzzing::RunArchiveInput(data, size) > 1) std::abort();
    return 0;
}
