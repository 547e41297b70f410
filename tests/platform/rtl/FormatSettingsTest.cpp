#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"

namespace {
TEST(FormatSettings, PlainLocalesGetTheRussianProfile) {
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        TFormatSettings s = LocaleFormatSettings(name);
        EXPECT_EQ(s.DecimalSeparator, ',') << name;
        EXPECT_EQ(s.ThousandSeparator, '\xA0') << name;
        EXPECT_EQ(s.DateSeparator, '.') << name;
        EXPECT_EQ(s.TimeSeparator, ':') << name;
        EXPECT_EQ(s.ShortDateFormat, "dd.mm.yyyy") << name;
        EXPECT_EQ(s.LongTimeFormat, "h:nn:ss") << name;
        EXPECT_EQ(s.ShortTimeFormat, "h:nn") << name;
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
    EXPECT_EQ(DecimalSeparator, before.DecimalSeparator);
    EXPECT_EQ(ShortDateFormat, before.ShortDateFormat);
    EXPECT_EQ(LongMonthNames[12], before.LongMonthNames[12]);
}
}  // namespace
