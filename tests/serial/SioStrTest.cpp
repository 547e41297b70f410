/*
 * Checks TSioStr, a text with a cursor and a maximum length, by changing it and reading back its
 * text, lengths and current character. Positions count from 1; the positions outside the text
 * tried here give an empty result or change nothing, and raise no error. Within a test the order
 * of the lines matters, because later expectations build on the text and cursor left by earlier
 * calls. The tests share no objects, and Holding merely builds a filled text in one step.
 */
#include <gtest/gtest.h>

#include "serial/SioStr.h"

namespace {
// A text of the given size that holds the given characters.
struct Holding : TSioStr {
    explicit Holding(const char* text, Cardinal max = 10) : TSioStr(max) { Append(text); }
};
}  // namespace

TEST(SioStr, CopyAndDeleteCutAtTheEndOfTheText) {
    TSioStr s(10);
    s.Append("PQRST");
    EXPECT_EQ(s.Copy(2, 10), "QRST");
    EXPECT_EQ(s.GetCurChar(), 'Q');  // the cursor moved to the index
    EXPECT_EQ(s.Copy(0, 3), "");
    EXPECT_EQ(s.Copy(6, 1), "");
    EXPECT_EQ(s.Copy(5, 0), "");

    s.Delete(2, 2);
    EXPECT_EQ(s.Text(), "PST");
    s.Delete(9, 1);
    EXPECT_EQ(s.Text(), "PST");

    TSioStr t(10);
    t.Append("PQRST");
    // Only 'S' and 'T' remain from position 4, so the count of 5 is cut to 2.
    t.Delete(4, 5);
    EXPECT_EQ(t.Text(), "PQR");
    EXPECT_EQ(t.GetLen(), 3u);
}

TEST(SioStr, TheCursorMovesStepByStepAndStaysInsideTheText) {
    TSioStr s(10);
    s.Append("PQRST");
    s.Last();
    EXPECT_EQ(s.GetCurChar(), 'T');
    s.MoveBy(-2);
    EXPECT_EQ(s.GetCurChar(), 'R');
    s.Next();
    EXPECT_EQ(s.GetCurChar(), 'S');
    s.MoveBy(100);
    EXPECT_EQ(s.GetCurChar(), '\0');  // on the terminator, never beyond
    s.MoveBy(-100);
    EXPECT_EQ(s.GetCurChar(), 'P');
    s.Prev();
    EXPECT_EQ(s.GetCurChar(), 'P');
    s.GotoPos(4);
    EXPECT_EQ(s.GetCurChar(), 'S');
}

TEST(SioStr, SearchesPutTheCursorOnTheMatchOrClearIt) {
    TSioStr s(20);
    s.Append("abcabc");
    EXPECT_EQ(s.Pos("ca"), 3u);
    EXPECT_EQ(s.GetCurChar(), 'c');
    // Starting at 2 skips the match at 1 and finds the one at 4. Start positions 0 and 7 lie
    // outside the six characters.
    EXPECT_EQ(s.PosIdx("abc", 2), 4u);
    EXPECT_EQ(s.PosIdx("abc", 0), 0u);
    EXPECT_EQ(s.PosIdx("abc", 7), 0u);
    EXPECT_EQ(s.Pos("x"), 0u);
    EXPECT_EQ(s.GetCurChar(), '\0');
    s.Next();  // a cleared cursor stays cleared
    EXPECT_EQ(s.GetCurChar(), '\0');
}

TEST(SioStr, TheTextGrowsWhenAppendingOrInsertingBeyondItsSize) {
    TSioStr s(3);
    EXPECT_EQ(s.AppendBuff("ab"), 2u);
    EXPECT_EQ(s.AppendBuff(""), 0u);
    s.Append("cdef");
    EXPECT_EQ(s.Text(), "abcdef");
    EXPECT_GE(s.GetMaxLen(), 6u);
    // The new text goes before the third character: "ab", then "XY", then "cdef".
    s.Insert("XY", 3);
    EXPECT_EQ(s.Text(), "abXYcdef");
    s.Insert("Z", 0);
    // The text has 8 characters, and 9 is already refused: Insert cannot add at the end, that
    // takes Append.
    s.Insert("Z", 9);
    EXPECT_EQ(s.Text(), "abXYcdef");
    s.Prepend(">");
    EXPECT_EQ(s.Text(), ">abXYcdef");

    TSioStr empty(0);
    // Even a size of 0 needs one byte for the terminator.
    EXPECT_EQ(empty.GetBuffLen(), 1u);
    empty.Prepend("abc");  // an empty text takes the whole prefix
    EXPECT_EQ(empty.Text(), "abc");

    Holding other("12");
    s.AppendTSioStr(&other);
    EXPECT_EQ(s.Text(), ">abXYcdef12");
}

TEST(SioStr, ResizeKeepsWhatFitsAndSetMaxLenEmpties) {
    Holding s("abcdef");
    s.Resize(4);
    // Three characters stay, one fewer than the new maximum of 4.
    EXPECT_EQ(s.Text(), "abc");
    EXPECT_EQ(s.GetMaxLen(), 4u);
    EXPECT_EQ(s.GetBuffLen(), 5u);
    s.SetMaxLen(4);
    EXPECT_EQ(s.Text(), "");
    s.Append("wxyz");
    s.SetLen(2);
    EXPECT_EQ(s.Text(), "wx");
    s.SetLen(5);
    EXPECT_EQ(s.Text(), "wx");
    s.SetChar(1, 'Q');
    s.SetChar(7, 'R');
    EXPECT_EQ(s.Text(), "wQ");
    EXPECT_EQ(s.GetChar(1), 'Q');
    EXPECT_EQ(s.GetChar(9), '\0');
}

TEST(SioStr, AssignCopiesSizeTextAndCursor) {
    Holding src("PQRST", 8);
    src.GotoPos(3);
    TSioStr dst(2);
    dst.Append("zz");
    dst.Assign(&src);
    // A null source leaves the earlier copy as it was.
    dst.Assign(nullptr);
    EXPECT_EQ(dst.Text(), "PQRST");
    EXPECT_EQ(dst.GetMaxLen(), 8u);
    EXPECT_EQ(dst.GetCurChar(), 'R');
    dst.Clear();
    EXPECT_EQ(dst.GetLen(), 0u);
}
