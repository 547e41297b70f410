#pragma once
// A fresh, empty folder for one test inside the test run's program folder, so
// tests that share a run never see each other's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"

inline String FreshFolder() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    String test = info != nullptr ? info->name() : "test";
    for (char& c : test)
        if (c == '/') c = '_';
    String name = ProgramDir() + "t" + std::to_string(++counter) + "_" + test;
    std::filesystem::remove_all(NativeFileName(name));
    std::filesystem::create_directories(NativeFileName(name));
    return name + "/";
}

// The bytes of a file, read without the library under test.
inline std::string FileBytes(const String& FileName) {
    std::string bytes;
    if (FILE* f = std::fopen(NativeFileName(FileName).c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

inline void WriteBytes(const String& FileName, const std::string& bytes) {
    FILE* f = std::fopen(NativeFileName(FileName).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The names in a folder, hidden ones too, sorted.
inline std::vector<std::string> NamesIn(const String& Folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(NativeFileName(Folder)))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
