// What the library reports about the system: with the platform's own facts, and with
// facts a test puts in place.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/base/ZEVSysIn.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/sys/Process.h"
#include "platform/sys/SystemFacts.h"
#include "platform/ui/Forms.h"
#include "platform/win/SystemInfo.h"
#include "tests/support/HeadlessApp.h"

namespace {

// No facts are overridden in this test, so it pins what the platform itself reports, and a change
// there shows up here first.
TEST(SystemInfo, ThePlatformIsAnXPWorkstationWithoutComposition) {
    EXPECT_TRUE(ZEVSIWindowsNT);
    EXPECT_TRUE(ZEVSIWindowsXP);
    EXPECT_TRUE(ZEVSIWindowsXPProf);
    EXPECT_TRUE(ZEVSIWindowsExtension);
    EXPECT_FALSE(ZEVSIWindows95);
    EXPECT_FALSE(ZEVSIWindows2000);
    EXPECT_FALSE(ZEVSIWindowsVista);
    EXPECT_FALSE(ZEVDwmAvailable);
    // Asking again must not switch composition on, since this platform has none.
    ZEVUpdateDwm();
    EXPECT_FALSE(ZEVDwmAvailable);
    EXPECT_EQ(ZEVSIVersionStr(), "5.1");
    EXPECT_DOUBLE_EQ(ZEVSIVersionNr(), 5.1);
    EXPECT_EQ(ZEVSIBuildNr(), 2600);
    EXPECT_EQ(ZEVSIVersionString(), "");
    EXPECT_EQ(ZEVSIPlatformStr(), "Windows NT");
    EXPECT_FALSE(ZEVSIOLDWindowsNT());
    EXPECT_EQ(ZEVSIFreeSysRes(), 100);
    EXPECT_EQ(ZEVSIFreeGDIRes(), 100);
    // A null window handle is answered with false, not with a failure.
    EXPECT_FALSE(ZEVNCIsRenderingEnabled(nullptr));
    EXPECT_FALSE(ZEVNCDisableRendering(nullptr));
    EXPECT_EQ(ZEVSIColorDepth(), 32);
    EXPECT_TRUE(ZEVSIStretchBltPossible());
}

struct FlagCase {
    TZEVSIVersionFacts Facts;
    // A pointer to member lets each row name the flag it expects, so one test body serves all of
    // them.
    bool TZEVSIStartFlags::*Expected;
};
class EditionFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(EditionFlags, ExactlyTheEditionsFlagIsSet) {
    // The flags are worked out from the facts passed in, which makes it possible to check systems
    // other than the running one.
    const TZEVSIStartFlags flags = ZEVSIFlagsOf(GetParam().Facts);
    EXPECT_TRUE(flags.*GetParam().Expected);
    const int editions = flags.WindowsXPHome + flags.WindowXPMediaCenterEdition + flags.WindowsXPTabletEdition +
                         flags.WindowsXPProf + flags.WindowsXPServer;
    // The limit is at most one, not exactly one, because the rows for Windows 2000 and the .NET
    // server need not set any of these XP flags.
    EXPECT_LE(editions, 1);
}

// Fills in the facts of an NT-family system, with defaults that describe a plain workstation. The
// major version goes into both Major and VersionMajor, so a row cannot contradict itself.
TZEVSIVersionFacts NT(DWORD Major, DWORD Minor, Word Suite = 0, Byte Product = 1, int MediaCenter = 0,
                      int Tablet = 0) {
    TZEVSIVersionFacts f;
    f.Platform = 2;
    f.Major = Major;
    f.Minor = Minor;
    f.VersionMajor = Major;
    f.SuiteMask = Suite;
    f.ProductType = Product;
    f.MediaCenter = MediaCenter;
    f.TabletPC = Tablet;
    return f;
}

// The last row carries no suite, media centre or tablet mark, so Professional is what remains for
// 5.1 when nothing more specific applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditionFlags,
    ::testing::Values(FlagCase{NT(5, 0, 2), &TZEVSIStartFlags::Windows2000AdvancedServer},
                      FlagCase{NT(5, 2, 2, 3), &TZEVSIStartFlags::NETServer},
                      FlagCase{NT(5, 1, 3), &TZEVSIStartFlags::WindowsXPHome},
                      FlagCase{NT(5, 1, 0, 1, 1), &TZEVSIStartFlags::WindowXPMediaCenterEdition},
                      FlagCase{NT(5, 1, 0, 1, 0, 1), &TZEVSIStartFlags::WindowsXPTabletEdition},
                      FlagCase{NT(5, 1), &TZEVSIStartFlags::WindowsXPProf}));

TEST(SystemInfo, NewerAndOlderFamilies) {
    TZEVSIVersionFacts vista = NT(6, 0);
    // Composition is a fact of its own, set here beside the version, and DwmAvailable is expected
    // to be true with it.
    vista.Composition = true;
    TZEVSIStartFlags flags = ZEVSIFlagsOf(vista);
    EXPECT_TRUE(flags.WindowsVista);
    EXPECT_TRUE(flags.DwmAvailable);
    // In the NT family a newer version does not set the flags of older ones, so code that means
    // "XP or later" must test more than WindowsXP.
    EXPECT_FALSE(flags.WindowsXP);
    EXPECT_FALSE(flags.Windows2000);

    TZEVSIVersionFacts me;
    me.Platform = 1;
    me.Major = 4;
    me.Minor = 90;
    me.VersionMajor = 4;
    flags = ZEVSIFlagsOf(me);
    // The older family works the other way round: its flags add up, and Windows ME sets those of
    // 95 and 98 as well as its own.
    EXPECT_TRUE(flags.Windows95 && flags.Windows98 && flags.WindowsME);
    EXPECT_FALSE(flags.WindowsNT || flags.WindowsExtension);
}

TEST(SystemInfo, ProcessorTypesByName) {
    TSavedSystemFacts saved;
    TSystemFacts facts;
    // The last row has a type with no known name, for which the number itself is returned as text.
    const std::pair<DWORD, const char*> cases[] = {
        {586, "Intel Pentium"}, {386, "Intel 386"}, {2000, "Mips R2000"}, {21064, "Alpha 21064"}, {9, "9"}};
    for (auto [type, name] : cases) {
        facts.ProcessorType = type;
        // The changed facts are put in place again on each round, before the two reads that depend
        // on them.
        SetSystemFactOverrides(facts);
        EXPECT_EQ(ZEVSIProcessorTypeStr(), name);
        EXPECT_EQ(GetSystemInfoString(itProcessor32, 0), name);
    }
    facts.ProcessorCount = 6;
    SetSystemFactOverrides(facts);
    EXPECT_EQ(ZEVSIProcessorCount(), 6);
}

TEST(SystemInfo, MemoryInTheTableIsDividedByTheCallersDivisor) {
    TSavedSystemFacts saved;
    TSystemFacts facts;
    // The value must be 64 bits wide before the shift: 3 shifted by 30 is 3221225472, which does
    // not fit a 32-bit signed integer.
    facts.TotalPhys = UInt64{3} << 30;
    facts.AvailPhys = UInt64{1} << 30;
    SetSystemFactOverrides(facts);
    EXPECT_EQ(ZEVSIMemTotal(), UInt64{3} << 30);
    // A divisor of 0 means no division, so the bytes appear in full. With 1024 * 1024 the same
    // size reads 3221225472 / 1048576 = 3072.
    EXPECT_EQ(GetSystemInfoString(itMemSize, 0), "3221225472");
    EXPECT_EQ(GetSystemInfoString(itMemSize, 1024 * 1024), "3072");
    EXPECT_EQ(GetSystemInfoString(itMemFree32, 1024 * 1024), "1024");
    EXPECT_EQ(ZEVSIInfoToString(itMemSize), "Memory size");
    EXPECT_EQ(ZEVSIInfoToString(itCPUSpeed), "CPU Speed");
    EXPECT_EQ(GetSystemInfoString(itDOSVersion, 0), "Win32");
}

TEST(SystemInfo, MemoryPageFileTimeZoneAndUserFromTheFacts) {
    TSavedSystemFacts saved;
    TSystemFacts facts;
    facts.TotalPhys = UInt64{4} << 30;
    facts.AvailPhys = UInt64{1} << 30;
    facts.TotalPageFile = UInt64{6} << 30;
    facts.AvailPageFile = UInt64{2} << 30;
    // The bias is in minutes and is what must be added to local time to get UTC, so a zone three
    // hours ahead has -180.
    facts.TimeZoneBias = -180;
    facts.TimeZoneName = "Zone Three";
    facts.UserName = "operator";
    facts.TempPath = ProgramDir();
    SetSystemFactOverrides(facts);
    // The load is the used share in percent: 3 of 4 GiB are taken, which gives 75.
    EXPECT_EQ(ZEVSIMemLoaded(), 75u);
    EXPECT_EQ(ZEVSIMemFree(), UInt64{1} << 30);
    EXPECT_EQ(ZEVSIMemPageTotal(), UInt64{6} << 30);
    EXPECT_EQ(ZEVSIMemPageFree(), UInt64{2} << 30);
    // The test sets no virtual memory facts, so only the relation between the two values can be
    // checked.
    EXPECT_GE(ZEVSIMemVirtTotal(), ZEVSIMemVirtFree());
    struct Case {
        TZEVInfoType Item;
        DWORD Divisor;
        const char* Text;
    };
    // The page file of 6 GiB divided by 1 MiB gives 6144, and the free 2 GiB divided by 1 GiB
    // gives 2. Percentages and names are read with divisor 0.
    for (Case c : {Case{itMemLoaded32, 0, "75"}, Case{itMemPageTotal32, 1024 * 1024, "6144"},
                   Case{itMemPageFree32, 1024 * 1024 * 1024, "2"}, Case{itUser, 0, "operator"}})
        EXPECT_EQ(GetSystemInfoString(c.Item, c.Divisor), c.Text) << int(c.Item);
    EXPECT_EQ(GetSystemInfoString(itTempPath32, 0), ZEVSITempPath());
    EXPECT_EQ(ZEVSIGetTimeZone(), "Zone Three");
    EXPECT_EQ(ZEVSIGetTimeZoneBias(), -180);
}

TEST(SystemInfo, DriveTypesByName) {
    // The numbers are the drive types of the Windows call GetDriveType; those without a name here,
    // below or above the range, give "(Unknown)".
    EXPECT_EQ(ZEVSIDriveTypeStr(3), "fixed drive");
    EXPECT_EQ(ZEVSIDriveTypeStr(5), "CD-ROM");
    EXPECT_EQ(ZEVSIDriveTypeStr(7), "(Unknown)");
    EXPECT_EQ(ZEVSIDriveTypeStr(0), "(Unknown)");

    TStringList drives;
    ZEVSIDriveList(&drives);
    ASSERT_GT(drives.Count(), 0);
    EXPECT_EQ(drives[0], "/");
    const TZEVSIDriveInfo root = ZEVSIDriveInfo("/");
    // Types 0 and 1 stand for an unknown drive and a missing root, so a real root must lie above
    // them.
    EXPECT_GT(root.DriveType, 1u);
    EXPECT_GT(root.DriveSize, 0);
    // A path that does not exist gives a size of zero instead of an error, so callers must not
    // divide by it unchecked.
    EXPECT_EQ(ZEVSIDriveInfo("/no/such/drive/").DriveSize, 0);
}

TEST(SystemInfo, TheProgramsVersionStrings) {
    TVersionResource version;
    version.Major = 1;
    version.Minor = 9;
    version.Release = 1;
    version.Build = 1;
    version.Strings = {{"CompanyName", "Maker"}, {"ProductVersion", "1.9"}};
    // The resource has to be registered under the program's own file name before any read, since
    // the version calls take no file name.
    RegisterVersionResource(ProgramFileName(), version);
    // The short form shows major and minor only. The full form joins all four numbers, and the
    // build form puts release and build in brackets.
    EXPECT_EQ(ZEVSIVersionInfo(viFileVersion), "1.9");
    EXPECT_EQ(ZEVSIVersionInfo(viFileVersionFull), "1.9.1.1");
    EXPECT_EQ(ZEVSIVersionInfo(viFileVersionBuild), "1.9 (Build 1.1)");
    EXPECT_EQ(ZEVSIVersionInfo(viCompany), "Maker");
    EXPECT_EQ(GetSystemInfoString(itProgVersion, 0), "1.9");
    // A string that was not registered comes back empty, unlike the registered owner, which reads
    // "(Unknown)" when it is not known.
    EXPECT_EQ(ZEVSIVersionInfo(viComments), "");
}

TEST(SystemInfo, IconMetricsAreReadFromTheirOwnAxis) {
    // Only the height is changed, so a width wrongly read from the height's metric would give 48
    // instead of 32.
    SetSystemMetricOverride(SM_CYICON, 48);
    EXPECT_EQ(ZEVSIIconHeight(), 48);
    EXPECT_EQ(ZEVSIIconWidth(), 32);
    // An empty optional removes the override, which would otherwise stay for the tests that
    // follow.
    SetSystemMetricOverride(SM_CYICON, std::nullopt);
    EXPECT_EQ(ZEVSISmallIconHeight(), 16);
}

TEST(SystemInfo, TheProcessorsSpeedIsMeasuredOnTheLayersClock) {
    ManualClock clock;
    // The clock is a local object and is handed over by address, so it must be taken out again
    // before the test returns; otherwise the pointer would dangle.
    SetClock(&clock);
    TSavedSystemFacts saved;
    TSystemFacts facts;
    facts.ProcessorMHz = 2400;
    SetSystemFactOverrides(facts);
    EXPECT_DOUBLE_EQ(ZEVSIGetCPUSpeed(), 2400.0);
    EXPECT_EQ(GetSystemInfoString(itCPUSpeed, 1), "2400");
    // The real-time priority lasted only for the measurement.
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
    SetClock(nullptr);
}

TEST(SystemInfo, NamesLocaleAndEnvironment) {
    TSavedSystemFacts saved;
    TSystemFacts facts;
    facts.UserName = "operator";
    facts.ComputerName = "BENCH";
    facts.TempPath = ProgramDir();
    SetSystemFactOverrides(facts);
    EXPECT_EQ(ZEVSIUserName(), "operator");
    EXPECT_EQ(ZEVSIComputerName(), "BENCH");
    EXPECT_EQ(ZEVSIRegisteredOwner(), "(Unknown)");

    EXPECT_EQ(ZEVGetLocalInfo(15), String(1, DecimalSeparator));
    // An index outside the known items gives an empty string.
    EXPECT_EQ(ZEVGetLocalInfo(99), "");

    const String temp = ZEVSITempFile();
    EXPECT_EQ(ExtractFilePath(temp), ProgramDir());
    EXPECT_EQ(ExtractFileName(temp).substr(0, 3), "tmp");
    // The call creates the file as well as choosing its name, so a caller who no longer needs it
    // has to delete it.
    EXPECT_TRUE(FileExists(temp));

    // The final 1 overwrites a value the variable may already have, so the search below can rely
    // on "on".
    setenv("ZEV_SYSIN_PROBE", "on", 1);
    TStringList environment;
    ZEVSIEnvironment(&environment);
    EXPECT_GE(environment.IndexOf("ZEV_SYSIN_PROBE=on"), 0);
    unsetenv("ZEV_SYSIN_PROBE");
}

TEST(SystemInfo, TheCaptionAreaOfASizeableWindow) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 300, 200);
    form->Show();
    TRect caption, drawing;
    DWORD flags = 0;
    ZEVNCCalcDrawingArea(form->Handle(), caption, drawing, flags);
    // Sizing frame 4, thin border 1, caption 19, buttons 18 wide, caption icon 16.
    EXPECT_EQ(caption, (TRect{4, 4, 296, 22}));
    // The drawing area keeps the caption's top and bottom and narrows only sideways, by 21 pixels
    // on the icon's side (25 - 4) and 57 on the side of the buttons (296 - 239).
    EXPECT_EQ(drawing, (TRect{25, 4, 239, 22}));
    EXPECT_EQ(flags, 8u);
}

} // namespace
