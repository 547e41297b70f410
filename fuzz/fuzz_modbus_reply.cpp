// Fuzz target for the reply parser in one framing, chosen when the target is built.
#include <cstdlib>

#include "fuzz/ModbusReplyHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fuzzing::RunReplyInput(FUZZ_FRAMING, data, size) > 1) std::abort();
    return 0;
}
