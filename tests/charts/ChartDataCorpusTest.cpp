// Replays the "Data" stream fuzzer's corpus in the ordinary (sanitized) test build:
// every stream is refused with nothing kept, or read into points that write out and
// read back the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/ChartDataHarness.h"

TEST(ChartDataCorpus, EveryStreamIsRefusedWholeOrReadsBackTheSame) {
    int inputs = 0, read = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(FUZZ_CORPUS_DIR) / "chart_data")) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(file), {}};
        const int outcome = fuzzing::RunChartDataInput(input.data(), input.size());
        EXPECT_LE(outcome, 1);
        read += outcome == 1;
        ++inputs;
    }
    EXPECT_GE(inputs, 8);
    EXPECT_GE(read, 5);  // the corpus reaches the points, not only the refusals
}
