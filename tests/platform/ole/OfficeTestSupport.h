#pragma once
// What the office document tests share: a fresh folder, and Debian's own readers and
// writers of the formats (python3-openpyxl for workbooks, python3-docx for documents),
// run as the system's Python with a script of the test's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/Files.h"

inline String OfficeFolder() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    String test = info != nullptr ? info->name() : "test";
    for (char& c : test)
        if (c == '/') c = '_';
    const String name = ProgramDir() + "office" + std::to_string(++counter) + "_" + test;
    std::filesystem::remove_all(NativeFileName(name));
    std::filesystem::create_directories(NativeFileName(name));
    return name;
}

// Scripts are UTF-8 (u8 literals keep it whatever the narrow literals' charset).
inline std::string Utf8(const char8_t* Text) { return std::string(reinterpret_cast<const char*>(Text)); }

// Runs Script with the system's Python and the arguments given; answers what it
// printed (errors included).
inline std::string RunPython(const String& Folder, const std::string& Script, const std::string& Arguments) {
    const std::string path = NativeFileName(Folder) + "/check.py";
    std::ofstream(path) << Script;
    std::string out;
    if (FILE* p = popen((std::string(SYSTEM_PYTHON) + " '" + path + "' " + Arguments + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Why the system's Python cannot run a check that imports Module; empty when it can.
inline std::string PythonModuleMissing(const std::string& Module) {
    if (!std::filesystem::exists(SYSTEM_PYTHON)) return SYSTEM_PYTHON " is not installed";
    const std::string command = SYSTEM_PYTHON " -c 'import " + Module + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return "the system's Python has no module " + Module + " (Debian's python3-" + Module + ")";
    return std::string();
}

inline std::string Quoted(const String& FileName) { return "'" + NativeFileName(FileName) + "'"; }

inline void WriteBytesForTest(const String& FileName, const std::string& Bytes) {
    std::ofstream(NativeFileName(FileName), std::ios::binary) << Bytes;
}
