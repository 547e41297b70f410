/*
 * Checks that sounds and system shutdown can be asked for without anything being played or ended.
 * The number of wave devices comes from the system facts, which a test can override, and
 * sndPlaySoundA refuses what it cannot play. Shutdown requests go through the usual privilege
 * calls, are refused, and stay in a list the test reads back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/LastError.h"
#include "platform/sys/Process.h"
#include "platform/sys/Shutdown.h"
#include "platform/sys/Sound.h"
#include "platform/sys/SystemFacts.h"

namespace {

// A RIFF WAVE image of a few samples of silence.
std::vector<char> SilentWave() {
    std::vector<char> w = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                           1,   0,   1,   0,   0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                           'd', 'a', 't', 'a', 4, 0, 0, 0, char(0x80), char(0x80), char(0x80), char(0x80)};
    return w;
}

TEST(Sound, NoWaveDeviceUnderTestAndNothingPlays) {
    EXPECT_EQ(waveOutGetNumDevs(), 0u);  // the test main's setting
    std::vector<char> wave = SilentWave();
    // The image is well formed, so with no device present both the asynchronous and the waiting
    // call are refused.
    EXPECT_FALSE(sndPlaySoundA(wave.data(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
    EXPECT_FALSE(sndPlaySoundA(wave.data(), SND_NODEFAULT | SND_MEMORY));
    EXPECT_TRUE(sndPlaySoundA(nullptr, SND_MEMORY));  // stopping always works
}

TEST(Sound, ATestMaySetTheDeviceCount) {
    // Made before the override, so that it holds the facts as they were.
    TSavedSystemFacts saved;
    TSystemFacts facts;
    facts.WaveOutDevices = 2;
    SetSystemFactOverrides(facts);
    EXPECT_EQ(waveOutGetNumDevs(), 2u);
    // Even with a device, bytes that are no wave image and looping are refused.
    const char text[] = "not a wave image at all";
    EXPECT_FALSE(sndPlaySoundA(text, SND_MEMORY | SND_NODEFAULT));
    std::vector<char> wave = SilentWave();
    // The image is the same well-formed one, so looping is what is refused here.
    EXPECT_FALSE(sndPlaySoundA(wave.data(), SND_MEMORY | SND_LOOP | SND_ASYNC));
}

TEST(Shutdown, ThePrivilegeCallsSucceedAndTheShutdownIsRecordedAndRefused) {
    ClearExitWindowsRequests();
    HANDLE token = 0;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges;
    // Fills in the identifier that the adjust call below works on.
    ASSERT_TRUE(LookupPrivilegeValue(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid));
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    EXPECT_TRUE(AdjustTokenPrivileges(token, 0, &privileges, 0, nullptr, nullptr));
    // AdjustTokenPrivileges can return true without having granted everything, so the last error
    // has to be checked too.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(CloseHandle(token));

    EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_FALSE(ExitWindowsEx(EWX_LOGOFF, 0));
    // Refused requests are kept in the order of the calls, with their flags.
    EXPECT_EQ(ExitWindowsRequests(), (std::vector<unsigned>{EWX_SHUTDOWN | EWX_FORCE, EWX_LOGOFF}));
}

}  // namespace
