/*
 * Checks the lookup of numbered texts: the program's own strings through LoadStr and LoadString,
 * and the system's error texts through FormatMessage, SysErrorMessage and Win32Check. Failures
 * show in the return value and the last error, except in Win32Check, which throws.
 */
#include <gtest/gtest.h>

#include "platform/rtl/LastError.h"
#include "platform/sys/GlobalMemory.h"
#include "platform/sys/StringTable.h"
#include "platform/sys/SystemMessages.h"

namespace {

TEST(StringTable, AKnownNumberLoadsItsTextAnUnknownOneNothing) {
    EXPECT_EQ(LoadStr(61448), "Available Memory:");
    EXPECT_EQ(LoadStr(2011), "The ComNumber property of the TSioComPort has not been set");
    EXPECT_EQ(LoadStr(61441), "&Cut");
    EXPECT_EQ(LoadStr(12345), "");
    EXPECT_EQ(LoadStr(-2011), "");

    char buf[8];
    // The buffer of 8 takes 7 characters and the closing NUL, and the result leaves the NUL out.
    EXPECT_EQ(LoadString(GetModuleHandle(nullptr), 61448, buf, sizeof buf), 7);  // cut to the buffer
    EXPECT_STREQ(buf, "Availab");
    EXPECT_EQ(LoadString(nullptr, 12345, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(SystemMessages, KnownNumbersHaveALineEachUnknownOnesNone) {
    char buf[256];
    DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED,
                            0, buf, sizeof buf, nullptr);
    ASSERT_GT(n, 2u);
    EXPECT_EQ(String(buf + n - 2), "\r\n");
    // FormatMessage ends the text with a line break that SysErrorMessage leaves out, hence the n -
    // 2.
    EXPECT_EQ(String(buf, n - 2), SysErrorMessage(ERROR_ACCESS_DENIED));
    // With the width mask no line break is added, so the whole text is compared.
    n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr, ERROR_NOT_LOCKED, 0, buf,
                      sizeof buf, nullptr);
    EXPECT_EQ(String(buf, n), SysErrorMessage(ERROR_NOT_LOCKED));

    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2011, 0, buf, sizeof buf, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    // Unlike LoadString, a buffer that is too small gets no shortened text: the call fails.
    char small[4];
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, sizeof small, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(SystemMessages, Win32CheckRaisesTheLastErrorWithItsText) {
    EXPECT_EQ(Win32Check(5), 5);
    // A failed call leaves its error: here, unlocking a block that was never locked.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    try {
        // GlobalUnlock also returns 0 when it releases the last lock, so only the last error tells
        // success from failure. Here both parts are false and Win32Check throws.
        Win32Check(GlobalUnlock(block) || GetLastError() == ERROR_SUCCESS);
        FAIL() << "no error raised";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.ErrorCode, ERROR_NOT_LOCKED);
        EXPECT_NE(e.Message().find(SysErrorMessage(ERROR_NOT_LOCKED)), String::npos);
        // The message carries the error's number, 158 for ERROR_NOT_LOCKED, besides its text.
        EXPECT_NE(e.Message().find("158"), String::npos);
    }
    GlobalFree(block);
}

}  // namespace
