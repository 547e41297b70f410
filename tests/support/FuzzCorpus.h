#pragma once
// The inputs of a fuzz target's starting corpus (fuzz/corpus/<Folder>), for the tests
// that replay them in the ordinary test build. A program that uses it defines
// FUZZ_CORPUS_DIR.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TCorpusInput {
    std::string Name;  // the file's path, for the test's trace
    std::vector<std::uint8_t> Bytes;
};

inline std::vector<TCorpusInput> CorpusInputs(const char* Folder) {
    std::vector<TCorpusInput> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FUZZ_CORPUS_DIR) / Folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        inputs.push_back({entry.path().string(), {std::istreambuf_iterator<char>(file), {}}});
    }
    return inputs;
}
