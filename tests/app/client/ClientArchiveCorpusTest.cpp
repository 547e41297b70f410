// Replays the archive reader fuzzer's corpus in the ordinary (sanitized) test build:
// every input is refused or gives an archive that agrees with its settings block, both
// for the steered inputs and for whole files as they lie on disk.
#include <gtest/gtest.h>

#include <vector>

#include "fuzz/ClientArchiveHarness.h"
#include "tests/support/FuzzCorpus.h"

TEST(ClientArchiveCorpus, EveryInputIsRefusedOrReadConsistently) {
    int inputs = 0, opened = 0;
    for (const TCorpusInput& corpusInput : CorpusInputs("client_archive")) {
        SCOPED_TRACE(corpusInput.Name);
        const std::vector<std::uint8_t>& input = corpusInput.Bytes;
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
    for (const TCorpusInput& corpusInput : CorpusInputs("zuv_file")) {
        SCOPED_TRACE(corpusInput.Name);
        const std::vector<std::uint8_t>& input = corpusInput.Bytes;
        const int outcome = fuzzing::RunRawArchiveInput(input.data(), input.size());
        EXPECT_LE(outcome, 1);
        opened += outcome == 1;
        ++inputs;
    }
    EXPECT_GE(inputs, 5);
    EXPECT_GE(opened, 2);
}
