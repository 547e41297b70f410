/*
 * Checks how library names become handles, how handles answer procedure lookups, and how loads and
 * frees are counted. LoadLibrary and GetModuleHandle turn a name into a handle, GetProcAddress
 * looks a procedure up on it, and FreeLibrary gives a reference back. Loaded libraries, absence
 * marks, the error mode and the last error outlive a single call, so the tests free what they load
 * and put back what they change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "platform/rtl/LastError.h"
#include "platform/sys/MemoryStatus.h"
#include "platform/sys/Modules.h"

namespace {

// A clean-up object made before the table's first use (a library unit whose start
// loads a library) frees its library as the program ends: the table is still there.
// The program runs afresh, so nothing used the table before, and ends within the alarm.
TEST(Modules, ALibraryIsFreedAtTheEndByAnObjectMadeBeforeTheTable) {
    // The default style forks the process as it stands, with whatever earlier tests have already
    // set up in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60);
            struct TUnitEnd {
                // Statics are destroyed in the reverse order of their making. This object is made
                // before LoadLibrary is called, so its destructor runs after that of a static
                // first made inside that call.
                HMODULE Module = nullptr;
                ~TUnitEnd() {
                    // The program is already inside exit() here, so only _exit can still change
                    // the code: 3 means the free failed, 2 that the load failed, 0 that both
                    // worked.
                    if (!FreeLibrary(Module)) _exit(3);
                }
            };
            static TUnitEnd end;
            end.Module = LoadLibrary("msimg32.dll");
            if (end.Module == nullptr) _exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Modules, TheKernelIsLoadedAndHasTheExtendedMemoryStatus) {
    HMODULE kernel = GetModuleHandle("kernel32.dll");
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(GetModuleHandle("KERNEL32"), kernel);  // the extension and the case do not matter
    using TStatusEx = BOOL (*)(MEMORYSTATUSEX*);
    auto status = reinterpret_cast<TStatusEx>(GetProcAddress(kernel, "GlobalMemoryStatusEx"));
    ASSERT_NE(status, nullptr);
    MEMORYSTATUSEX m;
    EXPECT_TRUE(status(&m));
    EXPECT_GT(m.ullTotalPhys, 0u);
}

// A caller that finds the library loaded must still test each procedure for null before using it.
TEST(Modules, CommonControlsAreLoadedWithoutTheFlatScrollBars) {
    HMODULE comctl = GetModuleHandle("comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    for (const char* name : {"InitializeFlatSB", "UninitializeFlatSB", "FlatSB_SetScrollInfo", "FlatSB_SetScrollProp",
                             "FlatSB_ShowScrollBar"}) {
        // Cleared first, so the code checked below comes from this lookup and not from an earlier
        // failure.
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(comctl, name), nullptr) << name;
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    }
}

TEST(Modules, TheImageLibraryLoadsWithoutAlphaBlend) {
    HMODULE img = LoadLibrary("msimg32.dll");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(GetProcAddress(img, "AlphaBlend"), nullptr);
    EXPECT_TRUE(FreeLibrary(img));
}

TEST(Modules, LibrariesThisSystemLacksAndFilesNeverLoad) {
    // A path is not reduced to its last part: "./kernel32.dll" fails although plain "kernel32.dll"
    // is loaded.
    for (const char* name : {"dwmapi.dll", "RSRC32.DLL", "C:\\Program\\bitmaps.dll", "/usr/lib/x.so", "./kernel32.dll",
                             "", "nosuch"}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibrary(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND) << name;
    }
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
}

TEST(Modules, HandlesLookLikeModulesAndCountReferences) {
    // Two loads make two references and GetModuleHandle adds none, so the first free leaves one,
    // the second unloads the library and the third fails.
    HMODULE img = LoadLibrary("MSIMG32");
    ASSERT_NE(img, nullptr);
    EXPECT_GE(reinterpret_cast<std::uintptr_t>(img), 32u);  // callers test "below 32" for failure
    EXPECT_EQ(LoadLibrary("msimg32.dll"), img);
    EXPECT_EQ(GetModuleHandle("msimg32.dll"), img);
    EXPECT_TRUE(FreeLibrary(img));
    EXPECT_EQ(GetModuleHandle("msimg32.dll"), img);  // one reference left
    EXPECT_TRUE(FreeLibrary(img));
    EXPECT_EQ(GetModuleHandle("msimg32.dll"), nullptr);
    EXPECT_FALSE(FreeLibrary(img));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetProcAddress(img, "GradientFill"), nullptr);  // an unloaded library answers nothing
}

TEST(Modules, TheProgramHasAModuleHandleAndExportsNothing) {
    HMODULE program = GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    // The same name is found on kernel32's handle, so a lookup on the program does not fall
    // through to the system libraries.
    EXPECT_EQ(GetProcAddress(program, "GlobalMemoryStatusEx"), nullptr);
}

TEST(Modules, AnAbsentLibraryNeitherLoadsNorStaysLoaded) {
    HMODULE img = LoadLibrary("msimg32.dll");
    ASSERT_NE(img, nullptr);
    // The mark hides even a library that is loaded and not yet freed, and its name is matched
    // without regard to case or extension.
    SetModuleAbsent("MSIMG32", true);
    EXPECT_EQ(LoadLibrary("msimg32.dll"), nullptr);
    EXPECT_EQ(GetModuleHandle("msimg32.dll"), nullptr);
    // Left set, the mark would make later loads of this library in the same process fail.
    SetModuleAbsent("msimg32.dll", false);
    HMODULE again = LoadLibrary("msimg32.dll");
    EXPECT_EQ(again, img);
    EXPECT_TRUE(FreeLibrary(again));
}

TEST(Modules, TheErrorModeIsKeptAndTheOldOneAnswered) {
    const Cardinal before = GetErrorMode();
    EXPECT_EQ(SetErrorMode(SEM_NOOPENFILEERRORBOX), before);
    EXPECT_EQ(GetErrorMode(), Cardinal(SEM_NOOPENFILEERRORBOX));
    // Checks the answer and puts the former mode back for later tests in one call.
    EXPECT_EQ(SetErrorMode(before), Cardinal(SEM_NOOPENFILEERRORBOX));
    EXPECT_EQ(GetErrorMode(), before);
}

}  // namespace
