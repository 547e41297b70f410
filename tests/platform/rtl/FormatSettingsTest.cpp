/*
 * Checks how locale data becomes the profile of separators, names and layouts used for dates,
 * times and numbers. A profile comes from a locale given by name or, with no name, from the LC_*
 * variables of the environment; LocalePatternToFormat turns the layouts into the program's own
 * letters. The profile in force is global state read through names such as DecimalSeparator, so
 * the test that changes it holds a TSavedFormatSettings first. The last test also changes the
 * process environment, which TSavedLocaleEnvironment puts back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/rtl/FormatSettings.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/RequireTool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {
TEST(FormatSettings, PlainLocalesGetTheRussianProfile) {
    // A name that no locale has is treated like the C ones: it gives the Russian profile, not an
    // error.
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        TFormatSettings s = LocaleFormatSettings(name);
        EXPECT_EQ(s.DecimalSeparator, ',') << name;
        EXPECT_EQ(s.ThousandSeparator, '\xA0') << name;
        EXPECT_EQ(s.DateSeparator, '.') << name;
        EXPECT_EQ(s.TimeSeparator, ':') << name;
        EXPECT_EQ(s.ShortDateFormat, "dd.mm.yyyy") << name;
        EXPECT_EQ(s.LongTimeFormat, "h:nn:ss") << name;
        EXPECT_EQ(s.ShortTimeFormat, "h:nn") << name;
        // Both name arrays are read from index 1, and the week starts with Sunday.
        EXPECT_EQ(s.LongMonthNames[1], "Январь") << name;
        EXPECT_EQ(s.ShortDayNames[1], "Вс") << name;
    }
}

TEST(FormatSettings, LocaleLayoutsBecomeTheProgramsLetters) {
    struct Case { const char* pattern; const char* format; };
    const Case cases[] = {{"%d.%m.%Y", "dd.mm.yyyy"}, {"%m/%d/%y", "mm/dd/yy"},   {"%Y-%m-%d", "yyyy-mm-dd"},
                          {"%e %B %Y", "d mmmm yyyy"}, {"%H:%M:%S", "hh:nn:ss"},  {"%I:%M:%S %p", "hh:nn:ss AMPM"},
                          {"%T", "hh:nn:ss"},          {"%D", "mm/dd/yy"},        {"%Ey", "yy"}};
    for (const Case& c : cases) EXPECT_EQ(LocalePatternToFormat(c.pattern), c.format) << c.pattern;
}

TEST(FormatSettings, ASavedProfileComesBack) {
    TFormatSettings before = GetFormatSettings();
    {
        // Must come before SetFormatSettings: it keeps the profile in force now and puts it back
        // at the closing brace.
        TSavedFormatSettings saved;
        TFormatSettings dot = RussianFormatSettings();
        dot.DecimalSeparator = '.';
        dot.ShortDateFormat = "mm/dd/yyyy";
        dot.LongMonthNames[12] = "December";
        SetFormatSettings(dot);
        EXPECT_EQ(DecimalSeparator, '.');
        EXPECT_EQ(ShortDateFormat, "mm/dd/yyyy");
        EXPECT_EQ(LongMonthNames[12], "December");
    }
    // One character, one string and one array element are compared, so each kind of field is seen
    // to come back.
    EXPECT_EQ(DecimalSeparator, before.DecimalSeparator);
    EXPECT_EQ(ShortDateFormat, before.ShortDateFormat);
    EXPECT_EQ(LongMonthNames[12], before.LongMonthNames[12]);
}

// The locale variables of the environment, given back as they were when it goes.
class TSavedLocaleEnvironment {
public:
    TSavedLocaleEnvironment() {
        for (const char* var : kVars) {
            const char* v = std::getenv(var);
            // Copied before unsetenv, as the pointer from getenv need not stay valid once the
            // environment changes. A variable that was not set gets no entry.
            if (v != nullptr) FSaved[var] = v;
            unsetenv(var);
        }
    }
    ~TSavedLocaleEnvironment() {
        for (const char* var : kVars) {
            auto it = FSaved.find(var);
            // An entry means the variable was set, perhaps to an empty text, and it is set again;
            // without one it is removed, even if the test has given it a value since.
            if (it != FSaved.end()) setenv(var, it->second.c_str(), 1);
            else unsetenv(var);
        }
    }
    // A copy would write the old values back a second time, at a moment of its own.
    TSavedLocaleEnvironment(const TSavedLocaleEnvironment&) = delete;
    TSavedLocaleEnvironment& operator=(const TSavedLocaleEnvironment&) = delete;

private:
    // LC_ALL and LANG are listed because either can decide a category the test means to set
    // itself. LOCPATH is where the C library looks for locales.
    static constexpr const char* kVars[] = {"LC_ALL", "LANG", "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LOCPATH"};
    std::map<std::string, std::string> FSaved;
};

// Numbers follow LC_NUMERIC and dates and times LC_TIME, each on its own, and each falls
// back to the Russian profile for C. The machine may have only the C locales, so the
// test makes the one it needs with localedef in its own folder.
TEST(FormatSettings, NumbersFollowNumericAndDatesFollowTimeCategory) {
    REQUIRE_TOOL("localedef");
    TSavedLocaleEnvironment environment;
    const String folder = FreshFolder();
    // The folder is joined without a separator, so it must end in one for the locale to land
    // inside the folder that LOCPATH names.
    const std::string make = "localedef -i en_US -f UTF-8 '" + folder + "en_US.UTF-8' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    setenv("LOCPATH", folder.c_str(), 1);

    struct Case {
        const char* all;
        const char* numeric;
        const char* time;
        char decimal, thousands;
        const char* shortDate;
        const char* longTime;
    };
    // The first two rows give the categories different locales, so a mix-up shows: with numbers
    // from en_US and times from C, the decimal is a dot while the date stays dd.mm.yyyy.
    const Case cases[] = {
        {nullptr, "en_US.UTF-8", "C", '.', ',', "dd.mm.yyyy", "h:nn:ss"},
        {nullptr, "C", "en_US.UTF-8", ',', '\xA0', "mm/dd/yyyy", "hh:nn:ss AMPM"},
        {nullptr, "en_US.UTF-8", "en_US.UTF-8", '.', ',', "mm/dd/yyyy", "hh:nn:ss AMPM"},
        {"C", "en_US.UTF-8", "en_US.UTF-8", ',', '\xA0', "dd.mm.yyyy", "h:nn:ss"},  // LC_ALL wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LC_NUMERIC=") + c.numeric + " LC_TIME=" + c.time);
        // Removed when a row has none, since a value left from another row would override both
        // categories.
        if (c.all != nullptr) setenv("LC_ALL", c.all, 1);
        else unsetenv("LC_ALL");
        setenv("LC_NUMERIC", c.numeric, 1);
        setenv("LC_TIME", c.time, 1);
        // Declared outside the inner block, so that leak checking is off for the one call alone
        // and the result can still be read below.
        TFormatSettings s;
        {
#if defined(__SANITIZE_ADDRESS__)
            // The C library keeps the LOCPATH search list of each locale it opens.
            __lsan::ScopedDisabler libraryKeepsThePath;
#endif
            s = LocaleFormatSettings();
        }
        EXPECT_EQ(s.DecimalSeparator, c.decimal);
        EXPECT_EQ(s.ThousandSeparator, c.thousands);
        EXPECT_EQ(s.ShortDateFormat, c.shortDate);
        EXPECT_EQ(s.LongTimeFormat, c.longTime);
    }
}
}  // namespace
