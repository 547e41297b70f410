// Replays the "Data" stream fuzzer's corpus in the ordinary (sanitized) test build:
// every stream is refused with nothing kept, or read into points that write out and
// read back the same.
#include <gtest/gtest.h>

#include <vector>

#include "fuzz/ChartDataHarness.h"
#include "tests/support/FuzzCorpus.h"

TEST(ChartDataCorpus, EveryStreamIsRefusedWholeOrReadsBackTheSame) {
    int inputs = 0, read = 0;
    for (const TCorpusInput& corpusInput : CorpusInputs("chart_data")) {
        SCOPED_TRACE(corpusInput.Name);
        const std::vector<std::uint8_t>& input = corpusInput.Bytes;
        const int outcome = fuzzing::RunChartDataInput(input.data(), input.size());
        EXPECT_LE(outcome, 1);
        read += outcome == 1;
        ++inputs;
    }
    EXPECT_GE(inputs, 8);
    EXPECT_GE(read, 5);  // the corpus reaches the points, not only the refusals
}
