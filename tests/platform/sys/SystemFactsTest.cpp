// Folders, drives, names, language, time zone and locale items as the program asks for
// them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LastError.h"
#include "platform/sys/Drives.h"
#include "platform/sys/LocaleInfo.h"
#include "platform/sys/SystemFacts.h"
#include "platform/sys/SystemFolders.h"
#include "platform/sys/SystemNames.h"
#include "platform/sys/TimeZone.h"

namespace {

// The call returns the length without the closing NUL, so exactly n characters are taken.
String WindowsFolder() {
    char buf[MAX_PATH];
    unsigned n = GetWindowsDirectory(buf, sizeof buf);
    return String(buf, n);
}

TEST(SystemFolders, TheWindowsFolderIsTheProgramsFolderOfSettingsUnderTest) {
    // The test main points PROGRAM_DIR at a fresh folder.
    EXPECT_EQ(WindowsFolder(), ExcludeTrailingPathDelimiter(ProgramDir()));
    EXPECT_TRUE(DirectoryExists(WindowsFolder()));

    TSavedSystemFacts saved;
    TSystemFacts facts;
    // Nothing here creates this folder: an override is answered as given.
    facts.WindowsDirectory = ProgramDir() + "win";
    SetSystemFactOverrides(facts);
    EXPECT_EQ(WindowsFolder(), ProgramDir() + "win");
}

TEST(SystemFolders, ASmallBufferGetsTheSizeNeeded) {
    // Filled beforehand, so the check below can show that a failed call leaves the buffer alone.
    char buf[4] = "abc";
    char path[MAX_PATH];
    DWORD length = GetTempPath(MAX_PATH, path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(path[length - 1], '/');
    // On success the result is the length without the NUL; for a buffer that is too small it is
    // the size needed, NUL included, so one more.
    EXPECT_EQ(GetTempPath(sizeof buf, buf), length + 1);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(GetCurrentDirectory(MAX_PATH, path), GetCurrentDir().size());
    EXPECT_EQ(String(path), GetCurrentDir());
}

TEST(SystemFolders, TempFileNamesAreMadeUniqueOrTakenAsGiven) {
    const String folder = ProgramDir();
    char first[MAX_PATH], second[MAX_PATH];
    // The number 0 asks for a fresh name: the file is created at once, which keeps the second call
    // from getting the same name. Only three characters of the prefix are used, so "zevx" gives
    // "zev".
    unsigned a = GetTempFileName(folder.c_str(), "zevx", 0, first);
    unsigned b = GetTempFileName(folder.c_str(), "zevx", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_STRNE(first, second);
    EXPECT_TRUE(FileExists(first));
    EXPECT_EQ(ExtractFileName(first).substr(0, 3), "zev");
    EXPECT_EQ(ExtractFileExt(first), ".tmp");

    char given[MAX_PATH];
    EXPECT_EQ(GetTempFileName(folder.c_str(), "tmp", 0xABC, given), 0xABCu);
    // The number is written in hexadecimal after the prefix, and the folder's own trailing
    // delimiter is not doubled.
    EXPECT_EQ(String(given), folder + "tmpABC.tmp");
    EXPECT_FALSE(FileExists(given));  // a given number makes no file

    // Making a unique name creates a file, so a missing folder is an error.
    EXPECT_EQ(GetTempFileName((folder + "no/such").c_str(), "tmp", 0, given), 0u);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Drives, TheRootComesFirstAndIsAFixedDriveWithSizes) {
    // The call without a buffer gives the size with the final NUL, the filled call the length
    // without it, hence length + 1 below. A lone "/" needs 3: the character, its NUL and the
    // closing NUL.
    std::vector<char> buf(GetLogicalDriveStrings(0, nullptr));
    ASSERT_GT(buf.size(), 2u);
    DWORD length = GetLogicalDriveStrings(static_cast<DWORD>(buf.size()), buf.data());
    EXPECT_EQ(length + 1, buf.size());
    EXPECT_STREQ(buf.data(), "/");
    // Steps from one NUL-ended root to the next until the empty one. Each root must end with a
    // slash.
    for (const char* p = buf.data(); *p; p += std::strlen(p) + 1) EXPECT_EQ(p[std::strlen(p) - 1], '/') << p;

    EXPECT_NE(GetDriveType("/"), unsigned{DRIVE_NO_ROOT_DIR});
    EXPECT_EQ(GetDriveType("/no/such/folder/"), unsigned{DRIVE_NO_ROOT_DIR});
    UInt64 free = 0, total = 0, allFree = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx("/", &free, &total, &allFree));
    EXPECT_GT(total, 0u);
    // The space open to this user may be less than all free space, since a file system can hold
    // some back.
    EXPECT_LE(free, allFree);
    EXPECT_LE(allFree, total);
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_TRUE(GetDiskFreeSpace("/", &sectors, &bytes, &freeClusters, &clusters));
    EXPECT_EQ(bytes, 512u);
    EXPECT_GT(clusters, 0u);
    EXPECT_FALSE(GetDiskFreeSpaceEx("/no/such/folder/", &free, &total, &allFree));
}

TEST(SystemNames, UserAndMachineFollowTheBufferRules) {
    char user[UNLEN + 1];
    DWORD size = sizeof user;
    ASSERT_TRUE(GetUserName(user, &size));
    // The two calls count differently: the user name's size includes the NUL, the computer name's
    // does not.
    EXPECT_EQ(size, std::strlen(user) + 1);
    EXPECT_GT(std::strlen(user), 0u);

    char machine[MAX_COMPUTERNAME_LENGTH + 1];
    size = sizeof machine;
    ASSERT_TRUE(GetComputerName(machine, &size));
    EXPECT_EQ(size, std::strlen(machine));
    EXPECT_LE(size, MAX_COMPUTERNAME_LENGTH);

    TSavedSystemFacts saved;
    TSystemFacts facts;
    facts.UserName = "operator";
    facts.ComputerName = "BENCH-7";
    SetSystemFactOverrides(facts);
    // "operator" needs 8 characters and a NUL, so 9, and does not fit into 4. The two calls also
    // report a short buffer with different error codes.
    char small[4];
    size = sizeof small;
    EXPECT_FALSE(GetUserName(small, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 9u);
    // The size is both input and output. The failed call left 9 in it, which would overstate the
    // 4-byte buffer if passed on.
    size = sizeof small;
    EXPECT_FALSE(GetComputerName(small, &size));
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
    size = sizeof machine;
    ASSERT_TRUE(GetComputerName(machine, &size));
    EXPECT_STREQ(machine, "BENCH-7");
}

TEST(Language, FollowsTheLocaleNameAndAPlainLocaleCountsAsRussian) {
    struct Case {
        const char* Name;
        LANGID Id;
    };
    // Names without a country get the same number as ru_RU, while sw_KE, a proper name not in the
    // table, gets the one of en_US.
    for (Case c : {Case{"ru_RU.UTF-8", 0x0419}, Case{"en_US.UTF-8", 0x0409}, Case{"en_GB", 0x0809},
                   Case{"ja_JP.UTF-8", 0x0411}, Case{"C", 0x0419}, Case{"POSIX", 0x0419}, Case{"C.UTF-8", 0x0419},
                   Case{"sw_KE", 0x0409}})
        EXPECT_EQ(LanguageOfLocale(c.Name), c.Id) << c.Name;
    // The primary language is the low ten bits: 0x0411 gives 0x11.
    EXPECT_EQ(PRIMARYLANGID(0x0411), LANG_JAPANESE);

    TSavedSystemFacts saved;
    TSystemFacts facts;
    // One override feeds both the system's language and the thread's locale.
    facts.LanguageId = 0x0422;
    SetSystemFactOverrides(facts);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0422);
    EXPECT_EQ(GetThreadLocale(), 0x0422u);
}

// Returns the item as text, or "<failed>" when the call gives 0, so a failure cannot be mistaken
// for an empty item. An item that does not fit into 80 bytes with its NUL also counts as failed.
String LocaleItem(LCTYPE type) {
    char buf[80];
    int n = GetLocaleInfo(GetThreadLocale(), type, buf, sizeof buf);
    return n > 0 ? String(buf) : String("<failed>");
}

TEST(LocaleItems, FollowTheFormatSettingsATestSets) {
    TSavedFormatSettings saved;
    TFormatSettings f = RussianFormatSettings();
    f.DecimalSeparator = '#';
    f.ThousandSeparator = '\'';
    // The slash stands for the date separator and m for the month, so with '-' the locale's form
    // is "dd-MM-yyyy".
    f.ShortDateFormat = "dd/mm/yyyy";
    f.DateSeparator = '-';
    // Here n means minutes, which the locale's form writes as m. Without an AMPM mark the clock
    // has 24 hours, so hh becomes HH and LOCALE_ITIME answers 1.
    f.LongTimeFormat = "hh:nn:ss";
    f.CurrencyString = "р.";
    f.CurrencyFormat = 1;
    f.NegCurrFormat = 5;
    f.CurrencyDecimals = 2;
    SetFormatSettings(f);
    EXPECT_EQ(LocaleItem(LOCALE_SDECIMAL), "#");
    EXPECT_EQ(LocaleItem(LOCALE_SMONDECIMALSEP), "#");
    EXPECT_EQ(LocaleItem(LOCALE_SMONTHOUSANDSEP), "'");
    EXPECT_EQ(LocaleItem(LOCALE_SSHORTDATE), "dd-MM-yyyy");
    EXPECT_EQ(LocaleItem(LOCALE_STIMEFORMAT), "HH:mm:ss");
    EXPECT_EQ(LocaleItem(LOCALE_ITIME), "1");
    EXPECT_EQ(LocaleItem(LOCALE_SCURRENCY), "р.");
    EXPECT_EQ(LocaleItem(LOCALE_ICURRENCY), "1");
    EXPECT_EQ(LocaleItem(LOCALE_INEGCURR), "5");
    EXPECT_EQ(LocaleItem(LOCALE_ICURRDIGITS), "2");
    EXPECT_EQ(LocaleItem(LOCALE_SMONGROUPING), "3;0");

    // Changes to f take effect only when it is passed to SetFormatSettings again.
    f.DecimalSeparator = ',';
    // The AMPM mark makes it a 12-hour clock: h stays small, the mark becomes tt and LOCALE_ITIME
    // answers 0.
    f.LongTimeFormat = "h:nn:ss AMPM";
    // Double quotes become single ones, and the m between them must not be turned into a month.
    f.LongDateFormat = "d mmmm yyyy \"г. m\"";
    SetFormatSettings(f);
    EXPECT_EQ(LocaleItem(LOCALE_SDECIMAL), ",");
    EXPECT_EQ(LocaleItem(LOCALE_STIMEFORMAT), "h:mm:ss tt");
    EXPECT_EQ(LocaleItem(LOCALE_ITIME), "0");
    EXPECT_EQ(LocaleItem(LOCALE_SLONGDATE), "d MMMM yyyy 'г. m'");  // quoted text unchanged
}

TEST(LocaleItems, EveryItemOfTheLibrarysTableAnswersAndSizesAreHonest) {
    for (LCTYPE type : {0x1009u, 0x19u, 0x1Bu, 0x11u, 0x100Cu, 0x100Du, 0x12u, 0x0Du, 0x1Cu, 0x1010u, 0x23u, 0x28u,
                        0x29u, 0x14u, 0x1Du, 0x0Eu, 0x10u, 0x0Cu, 0x20u, 0x16u, 0x18u, 0x17u, 0x51u, 0x50u, 0x1Fu,
                        0x0Fu, 0x1Eu, 0x1003u})
        EXPECT_NE(LocaleItem(type), "<failed>") << std::hex << type;
    // Item 0 is no valid item, and the error says so even though no buffer was given.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    // With no buffer the call returns the size needed: three characters and the NUL make 4.
    const int needed = GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, nullptr, 0);
    EXPECT_EQ(needed, 4);
    char two[2];
    // A short buffer fails with 0 rather than receiving a shortened text.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, two, sizeof two), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// Sets TZ for one test and puts it back.
class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Remembers whether TZ was set at all, since an empty TZ is not the same as none.
        FHad = tz != nullptr;
        if (FHad) FOld = tz;
    }
    void TearDown() override {
        if (FHad) setenv("TZ", FOld.c_str(), 1);
        else unsetenv("TZ");
        // The C library keeps the zone it last read, so it must read the restored TZ again or
        // later tests would run in this test's zone.
        tzset();
    }
    bool FHad = false;
    std::string FOld;
};

TEST_F(TimeZoneTest, BiasAndNamesComeFromTheZone) {
    // In TZ a minus means east of Greenwich, and Bias is what is added to local time to get UTC:
    // three hours ahead gives -180. With no daylight rule the answer is TIME_ZONE_ID_UNKNOWN.
    setenv("TZ", "MSK-3", 1);
    TIME_ZONE_INFORMATION info;
    EXPECT_EQ(GetTimeZoneInformation(&info), TIME_ZONE_ID_UNKNOWN);
    EXPECT_EQ(info.Bias, -180);
    EXPECT_EQ(std::u16string(info.StandardName), u"MSK");

    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    DWORD id = GetTimeZoneInformation(&info);
    // Which of the two comes back depends on the day the test runs.
    EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
    EXPECT_EQ(info.Bias, 300);
    // Added to Bias while daylight time holds: 300 - 60 = 240 minutes. Bias itself stays 300 all
    // year.
    EXPECT_EQ(info.DaylightBias, -60);
    EXPECT_EQ(std::u16string(info.DaylightName), u"EDT");
}

TEST_F(TimeZoneTest, ATestMaySetTheZone) {
    TSavedSystemFacts saved;
    TSystemFacts facts;
    // The zone comes from the override instead of TZ: seven hours ahead of UTC is -7 * 60 = -420.
    facts.TimeZoneBias = -420;
    facts.TimeZoneName = "Красноярск";
    SetSystemFactOverrides(facts);
    TIME_ZONE_INFORMATION info;
    GetTimeZoneInformation(&info);
    EXPECT_EQ(info.Bias, -420);
    // The name is given as narrow text and must arrive as UTF-16, Cyrillic letters included.
    EXPECT_EQ(std::u16string(info.StandardName), u"Красноярск");
}

}  // namespace
