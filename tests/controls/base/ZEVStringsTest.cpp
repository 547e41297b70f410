// Coded strings, padding, paths, splitting, divisors, scrambling and the 6-bit text form,
// and the text forms of points, rectangles, fonts and colour lists.
#include <gtest/gtest.h>

#include "controls/base/ZEVStrings.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "tests/support/StringLines.h"

namespace {

// Field counts from zero, and After is the whole string once "X" has been put there with ';' as
// the delimiter.
struct SetFieldCase {
    const char* Before;
    int Field;
    const char* After;
};
class SetCodedString : public ::testing::TestWithParam<SetFieldCase> {};

// The string is changed in place. When the field lies past the end, just enough delimiters are
// added to reach it: "a" has only field 0, so writing field 2 gives "a;;X", while "" needs none
// for field 0 and two for field 2.
TEST_P(SetCodedString, ReplacesTheFieldAndAddsMissingDelimiters) {
    String s = GetParam().Before;
    ZEVSetCodedString(s, "X", ';', GetParam().Field);
    EXPECT_EQ(s, GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetCodedString,
                         ::testing::Values(SetFieldCase{"a;b;c", 1, "a;X;c"}, SetFieldCase{"a;b;c", 3, "a;b;c;X"},
                                           SetFieldCase{"a", 2, "a;;X"}, SetFieldCase{"", 0, "X"},
                                           SetFieldCase{"", 2, ";;X"}, SetFieldCase{"a;b", 0, "X;b"},
                                           SetFieldCase{"a;", 1, "a;X"}, SetFieldCase{";;", 1, ";X;"}));

// The count is the number of delimiters plus one, so "a;" has two fields, the second empty. The
// empty string is the exception: it has no field at all, not one empty field.
TEST(CodedStrings, FieldsCountAndReadFromZero) {
    EXPECT_EQ(ZEVGetCodedCount("a", ';'), 1);
    EXPECT_EQ(ZEVGetCodedCount("a;", ';'), 2);
    EXPECT_EQ(ZEVGetCodedCount(";", ';'), 2);
    EXPECT_EQ(ZEVGetCodedCount("", ';'), 0);

    EXPECT_EQ(ZEVGetCodedString(";x", ';', 0), "");
    EXPECT_EQ(ZEVGetCodedString(";x", ';', 1), "x");
    EXPECT_EQ(ZEVGetCodedString("abc", ';', 0), "abc");
    EXPECT_EQ(ZEVGetCodedString("abc", ';', 1), "");
    EXPECT_EQ(ZEVGetCodedString("a;b;c", ';', 2), "c");
    // A field past the end or a negative one reads as empty instead of failing, so the result
    // alone cannot tell a missing field from an empty one.
    EXPECT_EQ(ZEVGetCodedString("a;b;c", ';', 3), "");
    EXPECT_EQ(ZEVGetCodedString("a;b;c", ';', -1), "");
}

// The text splits into "7", "", "12" and "x". An empty field gives -1 without an error, but text
// that is no number raises EConvertError, so callers must expect both outcomes.
TEST(CodedStrings, IntegersAreStrictAndAnEmptyFieldIsMinusOne) {
    EXPECT_EQ(ZEVGetCodedInt("7;;12;x", ';', 1), -1);
    EXPECT_EQ(ZEVGetCodedInt("7;;12;x", ';', 2), 12);
    EXPECT_THROW(ZEVGetCodedInt("7;;12;x", ';', 3), EConvertError);
}

TEST(CodedStrings, JoiningAndReplacingNeverRemoveDelimiters) {
    EXPECT_EQ(ZEVCodeString({"a", "", "c"}, ';'), "a;;c");
    EXPECT_EQ(ZEVCodeString({"a"}, ';'), "a");
    EXPECT_EQ(ZEVCodeString({}, ';'), "");
    EXPECT_EQ(ZEVCodeInt({1, -2, 3, 4}, ','), "1,-2,3,4");

    String s = "a;b;c";
    // The new value is not escaped. Its own ';' becomes a delimiter, so the string grows from
    // three fields to four and "c" moves from field 2 to field 3.
    ZEVSetCodedString(s, "x;y", ';', 1);
    EXPECT_EQ(s, "a;x;y;c");
    EXPECT_EQ(ZEVGetCodedCount(s, ';'), 4);
}

TEST(StringRoutines, PaddingCountingAndSearching) {
    EXPECT_EQ(ZEVAddZeroL("123", 5), "00123");
    // Padding sets a minimum width only: a text already longer than the width comes back whole,
    // not cut.
    EXPECT_EQ(ZEVAddZeroL("123456", 5), "123456");
    EXPECT_EQ(ZEVAddSpaceR("ab", 4), "ab  ");
    EXPECT_EQ(ZEVFillString(-1, 'x'), "");
    EXPECT_EQ(ZEVSpace(3), "   ");
    EXPECT_EQ(ZEVCount("a;b;;", ';'), 3);
    // Positions count from 1, which leaves 0 free to mean that nothing was found; the last '/' of
    // "a/b/c" is character 4.
    EXPECT_EQ(ZEVBackPos('/', "a/b/c"), 4);
    EXPECT_EQ(ZEVBackPos('/', ""), 0);
    EXPECT_TRUE(ZEVEmpty("   "));
    // Blanks alone make a string empty here. A tab counts as content, unlike in the trimming
    // routines, which strip it.
    EXPECT_FALSE(ZEVEmpty(" \t "));
    // The first delimiter decides the split, so the rest keeps any later ones: "k=v=w" gives "k"
    // and "v=w". Without a delimiter ZEVGetLastString returns the whole text.
    EXPECT_EQ(ZEVGetFirstString("k=v=w", '='), "k");
    EXPECT_EQ(ZEVGetLastString("k=v=w", '='), "v=w");
    EXPECT_EQ(ZEVGetLastString("kvw", '='), "kvw");
    // The part after the delimiter is cut to 255 characters, here from 300, so longer values do
    // not survive this routine.
    EXPECT_EQ(ZEVGetSecondString("k=" + String(300, 'x'), '=').size(), 255u);
    // The result is the one-based position of the first digit, and 0 when there is none.
    EXPECT_EQ(ZEVScanToNumber("abc7d"), 4);
    EXPECT_EQ(ZEVScanToNumber("abc"), 0);
    EXPECT_EQ(int_Ref(String()), nullptr);
}

TEST(StringRoutines, PaddingTrimmingCaseAndPieces) {
    struct Case {
        String Got, Expected;
    };
    String inserted = "abef";
    // The position counts from 1 and the new text goes before that character: "cd" before the
    // third one of "abef" gives "abcdef".
    ZEVInsert("cd", inserted, 3);
    // ZEVTrim removes control characters such as \x01 and \x1F along with blanks, and trimming
    // leaves the inner ones alone. ZEVCopy also counts from 1 and clips: three characters from 2
    // give "bcd", ten from 2 of "abc" give "bc", and a start past the end gives an empty string.
    // In the literals, a hex escape runs on while hex digits follow, so the character after each
    // one must not be such a digit.
    for (const Case& c : {Case{ZEVAddCharL("7", 3, '*'), "**7"}, Case{ZEVAddCharR("7", 3, '*'), "7**"},
                          Case{ZEVAddCharL("1234", 3, '*'), "1234"}, Case{ZEVAddSpaceL("ab", 4), "  ab"},
                          Case{ZEVAddZeroR("12", 4), "1200"}, Case{ZEVTrimL(" \t a b \t"), "a b \t"},
                          Case{ZEVTrimR(" a b \r\n"), " a b"}, Case{ZEVTrim("\x01 ab \x1F"), "ab"},
                          Case{ZEVReplaceChar("a.b.c", '.', ','), "a,b,c"},
                          // Windows-1251 letters change case with the locale: "Яр" and "яр".
                          Case{ZEVUpperCase("\xDF\xF0-x"), "\xDF\xD0-X"}, Case{ZEVLowerCase("\xDF\xF0-X"), "\xFF\xF0-x"},
                          Case{ZEVCopy("abcdef", 2, 3), "bcd"}, Case{ZEVCopy("abc", 2, 10), "bc"},
                          Case{ZEVCopy("abc", 5, 1), ""}, Case{inserted, "abcdef"}})
        EXPECT_EQ(c.Got, c.Expected);
    // The temporary String lives until the end of the full expression, so the comparison has to
    // happen in the same statement as the call.
    EXPECT_STREQ(int_Ref(String("ab")), "ab");
    EXPECT_EQ(int_RefW(WideString()), nullptr);
    EXPECT_EQ(int_Ref(Integer{5}), nullptr);
}

// The two routines with similar names differ on an empty path: ZEVSlashAdd returns a lone
// delimiter, ZEVAddSlash returns the path still empty. They cannot be swapped where a path may be
// empty.
TEST(StringRoutines, TrailingDelimitersOfPaths) {
    EXPECT_EQ(ZEVSlashAdd(""), "\\");
    EXPECT_EQ(ZEVSlashAdd("c:\\dir\\"), "c:\\dir\\");
    // The delimiter that gets added is a backslash, even though a trailing "/" is accepted as
    // already present.
    EXPECT_EQ(ZEVSlashAdd("dir"), "dir\\");
    EXPECT_EQ(ZEVSlashRemove("\\dir\\"), "\\dir");
    EXPECT_EQ(ZEVSlashRemove("   "), "   ");
    EXPECT_EQ(ZEVAddSlash(""), "");
    // This system's folders end in "/", which counts as the delimiter too.
    EXPECT_EQ(ZEVSlashAdd("/home/user/"), "/home/user/");
    EXPECT_EQ(ZEVSlashRemove("/home/user/"), "/home/user");
}

TEST(StringRoutines, SplittingKeepsEmptyPartsButNotAnEmptyLastOne) {
    TStringList list;
    // The old line shows the two behaviours apart: an empty text leaves the list as it was, while
    // any other text tried here replaces its contents.
    list.Add("old");
    ZEVParseToStrList("", ',', &list);
    EXPECT_EQ(Lines(list), (std::vector<String>{"old"}));
    ZEVParseToStrList("a,,b", ',', &list);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "", "b"}));
    ZEVParseToStrList(",a", ',', &list);
    EXPECT_EQ(Lines(list), (std::vector<String>{"", "a"}));
    // A trailing delimiter opens no further part, so this gives two lines. ZEVGetCodedCount counts
    // differently and sees two fields in "a;", so the two must not be mixed to size one another.
    ZEVParseToStrList("a,b,", ',', &list);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b"}));
}

TEST(StringRoutines, DivisorsInAscendingOrder) {
    TStringList list;
    ZEVGetDivider(&list, 12);
    EXPECT_EQ(Lines(list), (std::vector<String>{"1", "2", "3", "4", "6", "12"}));
    // The list must stay unsorted. A sorted string list compares text, which would put "12" ahead
    // of "2" and break the numeric order.
    EXPECT_FALSE(list.Sorted());
    ZEVGetDivider(&list, 16);
    EXPECT_EQ(Lines(list), (std::vector<String>{"1", "2", "4", "8", "16"}));
    // For 1 the list ends up empty: the divisors of 16 are removed and not even 1 itself is added.
    ZEVGetDivider(&list, 1);
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringRoutines, RemovingEmptyLinesAndStreams) {
    TStringList list;
    // A line of blanks goes as well as the truly empty one, leaving two of the four lines.
    list.SetText("a\r\n  \r\n\r\nb\r\n");
    EXPECT_TRUE(RemoveEmptyLines(&list));
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b"}));
    EXPECT_FALSE(RemoveEmptyLines(nullptr));

    TMemoryStream stream;
    // The explicit length is needed because the text holds a zero byte, at which a plain literal
    // would end. A stream size of 4 shows that neither a length nor a terminator is written with
    // the text.
    ZEVStringToStream(String("ab\0c", 4), &stream);
    EXPECT_EQ(stream.Size(), 4);
    // Reading starts at the current position, not at the beginning, and stops at the end of the
    // stream: ten characters are asked for and the three after position 1 come back.
    stream.SetPosition(1);
    EXPECT_EQ(ZEVStreamToString(&stream, 10), String("b\0c", 3));
}

TEST(Scrambling, KnownBytesAndKeysAboveSixteenBits) {
    // Decoding tests alone would still pass if both directions changed together. The fixed bytes
    // catch that, since text scrambled earlier would no longer be readable.
    EXPECT_EQ(ZEVEncode("abc", 27409), "\x0A\xCF\x89");
    // Only the low 16 bits of the key count, so adding 65536 changes nothing.
    EXPECT_EQ(ZEVEncode("abc", 27409 + 65536), ZEVEncode("abc", 27409));
    EXPECT_NE(ZEVEncode("abc", 27410), ZEVEncode("abc", 27409));
}

TEST(Scrambling, DecodingRestoresEveryByteValue) {
    String all;
    // All 256 values are covered, the zero byte included, so the routines must go by the string's
    // length and not stop at a terminator.
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    // The keys include both ends of the 16-bit range, where wrapping arithmetic would show a
    // mistake first.
    for (DWORD key : {0u, 27409u, 0xFFFFu}) {
        const String scrambled = ZEVEncode(all, key);
        EXPECT_EQ(scrambled.size(), all.size());
        EXPECT_EQ(ZEVDecode(scrambled, key), all) << key;
    }
}

TEST(TextEncoding, KnownFormsAndRoundTrips) {
    // The form is the byte count, a colon, then groups of four characters, each carrying three
    // bytes. Four bytes need a second group, and even no bytes give one group, so the count is
    // what tells the decoder how much of the last group is real.
    EXPECT_EQ(ZEVEncode64("abc"), "3:HF9S");
    EXPECT_EQ(ZEVEncode64(""), "0:8200");
    EXPECT_EQ(ZEVEncode64("abcd"), "4:HF9SI20P");
    for (const String& s : {String("abc"), String(""), String("abcd"), String("ab"), String("\0\xFF\x80", 3)})
        EXPECT_EQ(ZEVDecode64(ZEVEncode64(s)), s);
    EXPECT_EQ(ZEVDecode64(""), "");
    // A count with nothing after it gives an empty string, not five made-up bytes and not an
    // error.
    EXPECT_EQ(ZEVDecode64("5:"), "");
    // Text that is not empty must have a colon with a number before it; otherwise decoding raises
    // EConvertError.
    EXPECT_THROW(ZEVDecode64("HF9S"), EConvertError);
    EXPECT_THROW(ZEVDecode64("x:HF9S"), EConvertError);
}

TEST(TextForms, PointsAndRectangles) {
    EXPECT_EQ(ZEVPointToString({10, -3}), "10,-3");
    EXPECT_EQ(ZEVStringToPoint("10,-3"), (TPoint{10, -3}));
    // Blanks round a number are ignored and a part that is no number becomes 0, while the other
    // part is kept.
    EXPECT_EQ(ZEVStringToPoint(" 7 , x"), (TPoint{7, 0}));
    // With a part missing or empty at the end, the whole point becomes zero and the valid 5 is
    // lost too. Rectangles do the same when they have fewer than four parts.
    EXPECT_EQ(ZEVStringToPoint("5"), (TPoint{0, 0}));
    EXPECT_EQ(ZEVStringToPoint("5,"), (TPoint{0, 0}));

    EXPECT_EQ(ZEVRectToString({1, 2, 3, 4}), "1,2,3,4");
    EXPECT_EQ(ZEVStringToRect("1,2,3,4"), (TRect{1, 2, 3, 4}));
    EXPECT_EQ(ZEVStringToRect("1,2,3"), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(ZEVStringToRect("1,x,3,4"), (TRect{1, 0, 3, 4}));
}

TEST(TextForms, FontsRoundTripAndOtherTextsLeaveTheFont) {
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    font.SetColor(clRed);
    font.SetStyle({fsBold, fsUnderline});
    const String text = ZEVFontToString(&font);
    // Name, size and colour come first, then four style flags; bold and underline are the first
    // and the third.
    EXPECT_EQ(text, "Arial,12,clRed,1,0,1,0");

    TFont other;
    ZEVStringToFont(text, &other);
    EXPECT_EQ(other.Name(), "Arial");
    EXPECT_EQ(other.Size(), 12);
    EXPECT_EQ(static_cast<TColor>(other.Color()), clRed);
    EXPECT_EQ(other.Style(), (TFontStyles{fsBold, fsUnderline}));

    // A text without exactly the seven fields that ZEVFontToString writes changes nothing, so the
    // name is still Arial.
    ZEVStringToFont("Tahoma,8,clBlack,0,0,0", &other);  // six fields
    EXPECT_EQ(other.Name(), "Arial");
    ZEVStringToFont("Tahoma,big,$00FF0000,256,0,0,0", &other);  // lenient size, flags by their low byte
    EXPECT_EQ(other.Name(), "Tahoma");
    // "big" gives the size 10 and does not keep the 12 set before. The flag 256 has a low byte of
    // 0, so bold is cleared.
    EXPECT_EQ(other.Size(), 10);
    EXPECT_EQ(other.Style(), TFontStyles{});
    // The flags are stricter than the size: one that is not a number raises EConvertError.
    EXPECT_THROW(ZEVStringToFont("Tahoma,8,clBlack,yes,0,0,0", &other), EConvertError);
}

TEST(ColorLists, SavedAndLoadedThroughASettingsFile) {
    const String file = ProgramDir() + "colors.ini";
    TStringList list;
    list.Add("Back=$00FFFFFF");
    // A line without '=' has no name to save under, so it is dropped. In the next line only the
    // first '=' separates, and the value keeps the second.
    list.Add("no value here");
    list.Add("Text=clBlack=x");
    ZEVSaveCustomColorToIniFile(file, "Colors", &list);

    TStringList loaded;
    // Loading replaces the list, so this line must be gone afterwards.
    loaded.Add("stale");
    ZEVLoadCustomColorFromIniFile(file, "Colors", &loaded);
    EXPECT_EQ(Lines(loaded), (std::vector<String>{"Back=$00FFFFFF", "Text=clBlack=x"}));

    TMemIniFile memory(file);  // neither a TIniFile nor a registry file: left alone
    ZEVLoadCustomColorList(&memory, "Colors", &loaded);
    EXPECT_EQ(loaded.Count(), 2);
}

} // namespace
