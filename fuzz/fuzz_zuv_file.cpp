// Fuzz target for the client archive reader on whole ".zuv" files as they lie on disk.
#include <cstdlib>

#include "fuzz/ClientArchiveHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fuzzing::RunRawArchiveInput(data, size) > 1) std::abort();
    return 0;
}
