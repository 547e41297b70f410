// Rich text in and out of the rich edit's content model.
#include <gtest/gtest.h>

#include "platform/ui/controls/RichText.h"

namespace {

// Fields not named here, such as the offset, keep their defaults. Runs are compared with these
// formats by ==, so those fields count too.
TRichFormat Format(const char* face, int size, TFontStyles style, TColor color) {
    TRichFormat f;
    f.FontName = face;
    f.Size = size;
    f.Style = style;
    f.Color = color;
    return f;
}

TEST(RichText, WrittenTextReadsBackRunForRun) {
    TRichFormat plain;
    TRichText doc;
    doc.Append("Обычный ", plain);
    doc.Append("жирный", Format("Arial", 10, {fsBold}, clRed));
    // Line break, braces and backslash all mean something in rich text syntax, so the writer must
    // escape them for this run to come back unchanged.
    doc.Append("\r\nкурсив {x} \\ ", Format("Arial", 10, {fsItalic, fsUnderline}, clBlue));
    doc.Append("\tконец", Format("Courier New", 12, {fsStrikeOut}, SystemColor(COLOR_WINDOWTEXT)));

    String rtf = WriteRichText(doc);
    ASSERT_EQ(rtf.compare(0, 6, "{\\rtf1"), 0);
    TRichText back = ReadRichText(rtf, plain);
    ASSERT_EQ(back.Runs.size(), 4u);
    // The fourth run is left out because its system colour does not come back as it was; its text
    // and colour are checked by themselves below.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Runs[i].Text, doc.Runs[i].Text) << i;
        EXPECT_TRUE(back.Runs[i].Format == doc.Runs[i].Format) << i;
    }
    EXPECT_EQ(back.Runs[3].Text, "\tконец");
    EXPECT_EQ(back.Runs[3].Format.Color, plain.Color);  // a system colour is written as automatic
    // Writing what was read settles: one more trip through reader and writer gives the same
    // stream.
    EXPECT_EQ(WriteRichText(back), WriteRichText(ReadRichText(WriteRichText(back), plain)));
}

TEST(RichText, ReadsWhatOtherWritersProduce) {
    TRichFormat def;
    String rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset204 Tahoma;}"
        "{\\f1\\fnil Times New Roman;}}\r\n"
        "{\\colortbl ;\\red0\\green128\\blue0;}\r\n"
        "{\\*\\generator Some writer 5.1;}\\viewkind4\\uc1\\pard\\f0\\fs20 \\'cf\\'f0\\'e8"
        "\\b\\'e2\\'e5\\'f2\\b0 , \\cf1\\u1078?\\cf0\\f1 x\\~y\\{\\}\\par\r\n"
        "\\plain line\\par\r\n}";
    TRichText t = ReadRichText(rtf, def);
    EXPECT_EQ(t.PlainText(), "Привет, жx\xA0y{}\r\nline");
    ASSERT_GE(t.Runs.size(), 4u);
    EXPECT_EQ(t.Runs[0].Text, "При");
    EXPECT_EQ(t.Runs[0].Format.FontName, "Tahoma");
    // \fs counts half points, so 20 is size 10.
    EXPECT_EQ(t.Runs[0].Format.Size, 10);
    EXPECT_TRUE(t.Runs[1].Format.Style.contains(fsBold));
    EXPECT_EQ(t.Runs[3].Text, "ж");
    // The colour table's first entry is empty and stands for the automatic colour, so \cf1 picks
    // the green after it.
    EXPECT_EQ(t.Runs[3].Format.Color, clGreen);
    EXPECT_EQ(t.Runs.back().Format.FontName, def.FontName);  // \plain
}

TEST(RichText, TextThatIsNotRichIsPlain) {
    TRichFormat def;
    // Without the opening {\rtf1 nothing is parsed: braces and line break stay in a single run.
    TRichText t = ReadRichText("a {b}\r\nc", def);
    ASSERT_EQ(t.Runs.size(), 1u);
    EXPECT_EQ(t.Runs[0].Text, "a {b}\r\nc");
    EXPECT_TRUE(ReadRichText("", def).Runs.empty());
    EXPECT_TRUE(ReadRichText(WriteRichText(TRichText{}), def).Runs.empty());
}

TEST(RichText, SizesAndOffsetsBeyondReasonAreHeldToWhatAFormatCanHold) {
    // The first two numbers do not fit in 32 bits, so the reader has to limit them instead of
    // letting them wrap. The bounds agree: 1638 points of 20 twips are 32760 twips. A negative
    // size becomes 1.
    TRichText t = ReadRichText("{\\rtf1\\fs99999999999999\\up99999999999 a\\fs-8\\dn-3 b\\par}", TRichFormat());
    ASSERT_EQ(t.Runs.size(), 2u);
    EXPECT_EQ(t.Runs[0].Format.Size, 1638);
    EXPECT_EQ(t.Runs[0].Format.Offset, 32760);
    EXPECT_EQ(t.Runs[1].Format.Size, 1);
    // Minus three half points downwards are three upwards, at 10 twips each.
    EXPECT_EQ(t.Runs[1].Format.Offset, 30);  // down by minus three half points: up
    TRichText again = ReadRichText(WriteRichText(t), TRichFormat());
    EXPECT_EQ(again.Runs[0].Format.Size, 1638);
    EXPECT_EQ(again.Runs[0].Format.Offset, 32760);
}

}  // namespace
