// What the program is told about its system.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/WindowDC.h"

TEST(SystemInfo, VersionIsNtFiveOneBuild2600) {
    OSVERSIONINFO v;
    ASSERT_TRUE(GetVersionEx(&v));
    EXPECT_EQ(v.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(v.dwMajorVersion, 5u);
    EXPECT_EQ(v.dwMinorVersion, 1u);
    EXPECT_EQ(v.dwBuildNumber, 2600u);
    OSVERSIONINFOEX ex;
    ASSERT_TRUE(GetVersionEx(&ex));
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
    // A size that belongs to neither structure is refused.
    v.dwOSVersionInfoSize = 3;
    EXPECT_FALSE(GetVersionEx(&v));
    // The low byte holds the major version and the next one the minor, so 5.1 reads as 0x0105. The
    // top bit, tested next, is clear on the NT family.
    EXPECT_EQ(GetVersion() & 0xFFFF, 0x0105u);
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
}

struct MetricCase {
    int index, value;
    // Lets a failing case be reported by its metric number.
    friend std::ostream& operator<<(std::ostream& os, const MetricCase& c) { return os << "metric " << c.index; }
};
class SystemMetrics : public ::testing::TestWithParam<MetricCase> {};
TEST_P(SystemMetrics, AreTheClassicOnes) { EXPECT_EQ(GetSystemMetrics(GetParam().index), GetParam().value); }
INSTANTIATE_TEST_SUITE_P(Classic, SystemMetrics,
                         ::testing::Values(MetricCase{SM_CXVSCROLL, 17}, MetricCase{SM_CYHSCROLL, 17},
                                           MetricCase{SM_CXSCREEN, ScreenWidth}, MetricCase{SM_CYCAPTION, 19},
                                           MetricCase{SM_CXBORDER, 1}, MetricCase{SM_CXFRAME, 4},
                                           MetricCase{SM_CXEDGE, 2}, MetricCase{SM_CXSIZE, 18},
                                           MetricCase{SM_CXDOUBLECLK, 4}, MetricCase{SM_TABLETPC, 0}));

TEST(SystemInfo, ParametersAndColours) {
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
    TRect work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    // The task bar takes its height off the bottom of the screen.
    EXPECT_EQ(work, Rect(0, 0, ScreenWidth, ScreenHeight - TaskBarHeight));
    // An unknown action fails.
    EXPECT_FALSE(SystemParametersInfo(0x7777, 0, &lines, 0));

    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x00C8D0D4u);    // D4D0C8 as 0x00BBGGRR
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0x006A240Au);  // 0A246A
    // Red is the low byte, so this is FFFFE1 written the usual way round.
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), 0x00E1FFFFu);
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), 0x00404040u);
}

TEST(SystemInfo, RegisteredNamesShareOneTableFrom0xC000) {
    UINT wheel = RegisterWindowMessage("MSWHEEL_ROLLMSG");
    EXPECT_GE(wheel, 0xC000u);
    // Names are compared without regard to case.
    EXPECT_EQ(RegisterWindowMessage("mswheel_rollmsg"), wheel);
    UINT fmt = RegisterClipboardFormat("Rich Text Format");
    // Messages and clipboard formats draw their numbers from the same table, so two different
    // names must never share one.
    EXPECT_NE(fmt, wheel);
    EXPECT_EQ(RegisterClipboardFormat("RICH TEXT FORMAT"), fmt);
    char name[64];
    // The result counts the characters without the closing zero, and the name comes back in the
    // spelling that was registered first.
    EXPECT_EQ(GetClipboardFormatName(fmt, name, sizeof name), 16);
    EXPECT_STREQ(name, "Rich Text Format");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST(SystemInfo, FileVersionsComeFromTheVersionTable) {
    DWORD handle = 0;
    // The full path here and the bare lower-case name below find the same entry: the directory and
    // the case don't matter.
    DWORD size = GetFileVersionInfoSize("C:\\WINDOWS\\system32\\COMCTL32.DLL", &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfo("comctl32.dll", handle, size, block.data()));
    void* p = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &p, &len));
    auto* fixed = static_cast<VS_FIXEDFILEINFO*>(p);
    // The high word is the major version and the low word the minor, which makes 5.82.
    EXPECT_EQ(fixed->dwFileVersionMS >> 16, 5u);
    EXPECT_EQ(fixed->dwFileVersionMS & 0xFFFF, 82u);

    TVersionResource mine;
    mine.Major = 2;
    mine.Minor = 7;
    mine.Strings = {{"CompanyName", "НПП"}, {"FileVersion", "2.7.0.0"}};
    RegisterVersionResource("configurator.exe", mine);
    size = GetFileVersionInfoSize("/opt/x/Configurator.exe", &handle);
    // fixed points into the old contents of block and must not be used from here on.
    block.assign(size, 0);
    ASSERT_TRUE(GetFileVersionInfo("configurator.exe", 0, size, block.data()));
    // The answer is two words of two bytes, the language and then the code page. Written in hex
    // one after the other they make the key 041904E3 used below.
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &p, &len));
    EXPECT_EQ(len, 4u);
    Word lang;
    // Copied out because p is only an address inside a byte block and need not be aligned for a
    // Word.
    std::memcpy(&lang, p, sizeof lang);
    EXPECT_EQ(lang, 0x0419);
    ASSERT_TRUE(VerQueryValue(block.data(), "\\StringFileInfo\\041904E3\\CompanyName", &p, &len));
    EXPECT_STREQ(static_cast<char*>(p), "НПП");
    EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\041904E3\\Missing", &p, &len));
    // A doubled separator is one, as the platform reads paths written with doubled ones.
    ASSERT_TRUE(VerQueryValue(block.data(), "\\\\StringFileInfo\\\\041904E3\\\\CompanyName", &p, &len));
    EXPECT_STREQ(static_cast<char*>(p), "НПП");
    EXPECT_FALSE(GetFileVersionInfo("configurator.exe", 0, size - 1, block.data()));  // too small a buffer
    EXPECT_EQ(GetFileVersionInfoSize("nothing.dll", &handle), 0u);
}

TEST(SystemInfo, ATestMaySetAMetricForAWhile) {
    // Only the named metric changes: the icon height becomes 48 while the width keeps its 32.
    SetSystemMetricOverride(SM_CYICON, 48);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 48);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    // The override outlives the test unless it is taken back, and later tests would then see 48.
    SetSystemMetricOverride(SM_CYICON, std::nullopt);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
}

TEST(SystemInfo, TheMultimediaClockIsTheLayersClock) {
    ManualClock clock;
    SetClock(&clock);
    clock.Advance(1234);
    EXPECT_EQ(timeGetTime(), 1234u);
    // The clock is a local object, so it must be detached before the test returns.
    SetClock(nullptr);
}

TEST(SystemInfo, OleStartsOncePerThreadAndBeepsAreCounted) {
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    // S_FALSE is a success too and counts as a start, so it needs its own OleUninitialize. After
    // both, the thread starts anew with S_OK.
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    OleUninitialize();
    OleUninitialize();
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
    // Compared with the count before, since earlier tests may have beeped.
    int before = BeepCount();
    MessageBeep(0);
    EXPECT_EQ(BeepCount(), before + 1);
}

namespace {
// A display that has a screen of its own (and, when given, a work area).
struct TScreenDisplay : TDisplayBackend {
    TSize Size;
    TRect Area;
    bool ScreenSize(TSize* S) override {
        *S = Size;
        return true;
    }
    // An empty Area answers false, which stands for a display that knows no work area.
    bool WorkArea(TRect* A) override {
        *A = Area;
        return !IsRectEmpty(Area);
    }
    int ShowMessageBox(const TMessageBoxRequest&) override { return 0; }
};
}  // namespace

TEST(SystemInfo, TheScreenIsTheDisplaysOwnAndTheScreenContextMeasuresOnIt) {
    TScreenDisplay display;
    display.Size = {1024, 768};
    SetDisplayBackend(&display);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    TRect work, desktop;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, Rect(0, 0, 1024, 768));  // no panels known: the whole screen
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop, Rect(0, 0, 1024, 768));
    // A panel 24 pixels high at the top: the work area then has 768 - 24 = 744 rows, the maximized
    // height checked below.
    display.Area = Rect(0, 24, 1024, 768);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, display.Area);
    EXPECT_EQ(GetSystemMetrics(SM_CYMAXIMIZED), 744);

    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    // A negative height asks for the size of the characters themselves, 13 pixels, without the
    // internal leading.
    HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    SelectObject(screen, font);
    TSize onScreen, inMemory;
    ASSERT_TRUE(GetTextExtentPoint32(screen, "Ярен-М", 6, &onScreen));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // The same font measures the same text in a memory context; a screen context that ignored the
    // selected font would give another size.
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, font);
    GetTextExtentPoint32(memory, "Ярен-М", 6, &inMemory);
    DeleteDC(memory);
    // The font is deleted last, when neither context holds it any more.
    DeleteObject(font);
    EXPECT_EQ(onScreen, inMemory);
    // Guards against both measurements being zero, which would also compare equal.
    EXPECT_GT(onScreen.cx, 20);

    // Also needed because display is a local object and must not stay registered after the test.
    SetDisplayBackend(nullptr);  // the memory display keeps its fixed screen
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop, Rect(0, 0, 1280, 1024));
}
