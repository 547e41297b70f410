// Replays the archive reader fuzzer's corpus in the ordinary (sanitized) test build:
// every input is refused or gives an archive that agrees with its settings block, both
// for the steered inputs and for whole files as they lie on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/ClientArchiveHarness.h"

TEST(ClientArchiveCorpus, EveryInputIsRefusedOrReadConsistently) {
    int inputs = 0, opened = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(FUZZ_CORPUS_DIR) / "client_archive")) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(file), {}};
        const int outcome = fuzzing::RunArchiveInput(input.data(), input.size());
        EXPECT_LE(outcome, 1);
        opened += outcome == 1;
        ++inputs;
    }
    EXPECT_GE(inputs, 8);
    EXPECT_GE(opened, 4);  // the corpus reaches past the checks, not only into them
}

TEST(ClientArchiveCorpus, EveryWholeFileIsRefusedOrReadConsistently) {
    int inputs = 0, opened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FUZZ_CORPUS_DIR) / "zuv_file")) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(file), {}};
        const int outcome = fuzzing::RunRawArchiveInput(input.data(), input.size());
        EXPECT_LE(outcome, 1);
        opened += outcome == 1;
        ++inputs;
    }
    EXPECT_GE(inputs, 5);
    EXPECT_GE(opened, 2);
}
