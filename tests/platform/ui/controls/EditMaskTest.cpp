// The edit-mask language: what the edit shows, what Text gives back, what validation
// refuses and where typed separators take the caret.
#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"
#include "platform/ui/controls/EditMask.h"

namespace {

struct TextCase {
    const char* name;
    const char* mask;
    const char* text;      // set through Text
    const char* editText;  // what the edit then shows
    const char* readBack;  // what Text then gives
    friend std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }
};

class MaskText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MaskText, SettingTextShowsTheEditTextAndReadsBack) {
    const TextCase& c = GetParam();
    TSavedFormatSettings saved;
    TFormatSettings fs = RussianFormatSettings();
    SetFormatSettings(fs);
    TEditMask mask(c.mask);
    String edit = mask.EditTextOf(c.text);
    EXPECT_EQ(edit, c.editText);
    EXPECT_EQ(mask.TextOf(edit), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskText, ::testing::Values(
    // The address fields: blank "0", literals kept, optional places leading.
    TextCase{"AddressEmpty", "!999.999.999.999;1;0", "", "000.000.000.000", "   .   .   .   "},
    TextCase{"AddressFull", "!999.999.999.999;1;0", "192.168.0.254", "192.168.000.254", "192.168.   .254"},
    TextCase{"AddressShortGroups", "!999.999.999.999;1;0", "192.168.0.2", "192.168.000.002", "192.168.   .  2"},
    TextCase{"AddressZeroPadded", "!999.999.999.999;1;0", "192.168.000.254", "192.168.000.254", "192.168.   .254"},
    TextCase{"AddressWithoutDots", "!999.999.999.999;1;0", "192168000254", "192.168.000.254", "192.168.   .254"},
    TextCase{"LeadingBlanksUnderscore", "!999.999.999.999;1;_", "10.0.0.1", "_10.__0.__0.__1", " 10.  0.  0.  1"},
    TextCase{"TrailingBlanks", "999.999.999.999;1;_", "10.0.0.1", "10_.0__.0__.1__", "10 .0  .0  .1  "},
    // Literals not saved: Text is the input places only, trimmed on the blank side.
    TextCase{"AddressNoLiterals", "!999.999.999.999;0;0", "192168000254", "192.168.000.254", "192168   254"},
    TextCase{"PhoneEmpty", "(999)000-0000;0;_", "", "(___)___-____", ""},
    TextCase{"Phone", "(999)000-0000;0;_", "4951234567", "(495)123-4567", "4951234567"},
    TextCase{"ShortValueRight", "!999;0;_", "5", "__5", "5"},
    TextCase{"ShortValueLeft", "999;0;_", "5", "5__", "5"},
    // The locale's separators, the space literal, escapes and case rules.
    TextCase{"DateEmpty", "!99/99/0000;1;_", "", "__.__.____", "  .  .    "},
    TextCase{"TimeSeparator", "00:00;1;_", "1230", "12:30", "12:30"},
    TextCase{"SpaceLiteral", "999_999;1;*", "12 345", "12* 345", "12  345"},
    TextCase{"EscapedLiterals", "\\L\\0-00;0;*", "12", "L0-12", "12"},
    TextCase{"EscapedSeparator", "99\\;99;1;_", "12;34", "12;34", "12;34"},
    TextCase{"CaseRules", ">LL<ll<>cc;1;_", "abCDeF", "ABcdeF", "ABcdeF"},
    TextCase{"CyrillicUpper", ">LLL;1;_", "жук", "ЖУК", "ЖУК"},
    TextCase{"DefaultFields", "999", "42", "42_", "42 "}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct ValidCase {
    const char* mask;
    const char* editText;
    int invalidAt;  // -1 when the text is complete
};

TEST(EditMask, ValidationFindsTheFirstFailingPlace) {
    const ValidCase cases[] = {
        {"000;1;_", "12_", 2},         // a required digit left blank
        {"999;1;_", "1__", -1},        // optional places may stay blank
        {"LL;1;_", "A1", 1},           // a digit where a letter belongs
        {"!999.999.999.999;1;0", "192.168.000.254", -1},
        {"#9;1;_", "-5", -1},
        {"#9;1;_", "x5", 0},
        {"000;1;0", "100", 1},         // a digit equal to the blank reads as unfilled
        {"CC;1;_", "a_", 1},
        {"aa;1;_", "a-", 1},
    };
    for (const ValidCase& c : cases)
        EXPECT_EQ(TEditMask(c.mask).InvalidPos(c.editText), c.invalidAt) << c.mask << " " << c.editText;
}

TEST(EditMask, PlacesAcceptTheirClassAndTakeTheirCase) {
    TEditMask mask(">L<l0#Ac9");
    struct { int pos; char in; bool ok; char out; } cases[] = {
        {0, 'b', true, 'B'}, {0, '\xE6' /* ж */, true, '\xC6' /* Ж */}, {0, '1', false, '1'},
        {1, 'Q', true, 'q'}, {2, '7', true, '7'}, {2, 'x', false, 'x'}, {3, '+', true, '+'},
        {3, '.', false, '.'}, {4, '5', true, '5'}, {4, '-', false, '-'}, {5, '\t', false, '\t'},
        {5, '%', true, '%'}, {6, ' ', false, ' '}};
    for (auto c : cases) {
        char ch = c.in;
        EXPECT_EQ(mask.Accepts(c.pos, ch), c.ok) << c.pos << " " << c.in;
        if (c.ok) {
            EXPECT_EQ(ch, c.out) << c.pos;
        }
    }
    EXPECT_TRUE(mask.IsRequired(0));
    EXPECT_FALSE(mask.IsRequired(1));
}

TEST(EditMask, CaretSkipsLiteralsBothWays) {
    TEditMask mask("(999) 000");
    EXPECT_EQ(mask.NextInput(0), 1);
    EXPECT_EQ(mask.NextInput(4), 6);
    EXPECT_EQ(mask.NextInput(9), 9);
    EXPECT_EQ(mask.PrevInput(6), 3);
    EXPECT_EQ(mask.PrevInput(1), -1);
    EXPECT_FALSE(TEditMask("").IsMasked());
    EXPECT_FALSE(TEditMask(";1;_").IsMasked());
}

TEST(EditMask, TypedSeparatorClosesTheGroup) {
    TEditMask ip("!999.999.999.999;1;0");
    String edit = "192.168.100.000";  // "1" typed into the third group
    int caret = 9;
    ASSERT_TRUE(ip.TypeLiteral(edit, caret, '.'));
    EXPECT_EQ(edit, "192.168.001.000");  // the typed digit goes to the group's right end
    EXPECT_EQ(caret, 12);

    caret = 4;  // just past the first dot, as after typing "192"
    ASSERT_TRUE(ip.TypeLiteral(edit, caret, '.'));
    EXPECT_EQ(caret, 4);
    EXPECT_FALSE(ip.TypeLiteral(edit, caret, '-'));

    TEditMask plain("999.999;1;_");  // without "!" the typed part stays where it is
    edit = "1__.___";
    caret = 1;
    ASSERT_TRUE(plain.TypeLiteral(edit, caret, '.'));
    EXPECT_EQ(edit, "1__.___");
    EXPECT_EQ(caret, 4);

    edit = "1_2.___";  // a filled place after the caret is never moved or lost
    TEditMask lead("!999.999;1;_");
    caret = 1;
    ASSERT_TRUE(lead.TypeLiteral(edit, caret, '.'));
    EXPECT_EQ(edit, "1_2.___");
}

TEST(EditMask, TypingAnAddressSkipsTheDotsAndRefusesLetters) {
    TEditMask ip("!999.999.999.999;1;0");
    String edit = ip.EmptyEditText();
    int caret = 0;
    auto type = [&](const char* keys) {
        for (const char* k = keys; *k; ++k) {
            int next = caret;
            if (ip.TypeChar(edit, caret, 0, *k, next)) caret = next;
        }
    };
    type("192");
    EXPECT_EQ(edit, "192.000.000.000");
    EXPECT_EQ(caret, 4);  // past the dot
    type("x");
    EXPECT_EQ(edit, "192.000.000.000");
    EXPECT_EQ(caret, 4);
    type(".168.0.254");
    EXPECT_EQ(edit, "192.168.000.254");
    EXPECT_EQ(caret, 15);
    EXPECT_EQ(ip.TextOf(edit), "192.168.   .254");
    type("7");  // the edit is full
    EXPECT_EQ(edit, "192.168.000.254");

    int to = -1;
    ASSERT_TRUE(ip.Erase(edit, 4, 0, true, to));  // Backspace just past a dot
    EXPECT_EQ(edit, "190.168.000.254");
    EXPECT_EQ(to, 2);
    ASSERT_TRUE(ip.Erase(edit, 4, 5, false, to));  // a selection over the dot
    EXPECT_EQ(edit, "190.000.000.254");
    EXPECT_EQ(to, 4);
    EXPECT_FALSE(ip.Erase(edit, 0, 0, true, to));
}

}  // namespace
