// Fuzz target for the chart series' "Data" stream reader.
#include <cstdlib>

#include "fuzz/ChartDataHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fuzzing::RunChartDataInput(data, size) > 1) std::abort();
    return 0;
}
