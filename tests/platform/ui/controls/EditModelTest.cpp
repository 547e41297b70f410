// The edit's text model: length limit, undo that gives back exactly what an edit
// changed, character case, word motions and the lines of a multi-line edit.
#include <gtest/gtest.h>

#include "platform/ui/controls/EditModel.h"

namespace {

// Exercises the edit model with no window: most tests load text, place the caret or selection,
// make an edit and compare the text, with Undo called where the earlier state must return.
// TypeEach sends one character per TypeText call, as separate keystrokes would arrive. The line
// tests need no model: BreakEditLines and LineOfChar work on plain lists of TEditLine. Offsets
// count CR and LF as two characters.
void TypeEach(TEditModel& m, const String& s, bool overwrite = false) {
    for (char c : s) m.TypeText(String(1, c), overwrite);
}

TEST(EditModel, TypingStopsAtTheLengthLimitAndUndoRemovesTheTypedRun) {
    TEditModel m;
    m.SetMaxLength(6);
    // Eight calls, of which the last two are refused at the limit of 6; the single Undo below must
    // take back all six accepted ones.
    TypeEach(m, "abcdefgh");
    EXPECT_EQ(m.Text(), "abcdef");
    EXPECT_EQ(m.Caret(), 6);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.Text(), "");
    ASSERT_TRUE(m.Undo());  // the second undo redoes
    EXPECT_EQ(m.Text(), "abcdef");
}

TEST(EditModel, PastePastTheLimitInsertsWhatFitsAndUndoesExactly) {
    TEditModel m;
    m.SetText("abcdef");
    m.SetMaxLength(8);
    m.SetSel(2, 4);  // "cd"
    // Replacing "cd" leaves four characters, so four of the six pasted ones fit under the limit of
    // 8 and the caret ends at 2 + 4 = 6.
    ASSERT_TRUE(m.ReplaceSel("WXYZ12"));
    EXPECT_EQ(m.Text(), "abWXYZef");
    EXPECT_EQ(m.Caret(), 6);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.Text(), "abcdef");
    EXPECT_EQ(m.SelText(), "cd");
}

TEST(EditModel, PasteThatFitsNowhereKeepsTheSelectedText) {
    TEditModel m;
    m.SetText("abcdefghij");  // longer than the limit set afterwards
    m.SetMaxLength(6);
    m.SetSel(2, 4);
    // Without "cd" eight characters would still remain, over the limit of 6, so nothing fits; the
    // refused paste must also leave no undo step.
    EXPECT_FALSE(m.ReplaceSel("X"));
    EXPECT_EQ(m.Text(), "abcdefghij");
    EXPECT_EQ(m.SelText(), "cd");
    EXPECT_FALSE(m.CanUndo());

    m.SetText("a\r\nb");  // a line break is never cut in half at the limit
    m.SetMaxLength(5);
    m.SetSel(4, 4);
    ASSERT_TRUE(m.ReplaceSel("c\r\nd"));
    EXPECT_EQ(m.Text(), "a\r\nbc");
}

TEST(EditModel, UndoAfterOverwriteGivesBackTheOverwrittenCharacters) {
    TEditModel m;
    m.SetText("abcd");
    m.MoveCaret(1, false);
    TypeEach(m, "XY", true);
    EXPECT_EQ(m.Text(), "aXYd");
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.Text(), "abcd");

    m.SetText("ab\r\ncd");  // at a line break overwrite inserts
    m.MoveCaret(2, false);
    m.TypeText("X", true);
    EXPECT_EQ(m.Text(), "abX\r\ncd");
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.Text(), "ab\r\ncd");
}

TEST(EditModel, BackspaceAndDeleteTakeALineBreakAsOne) {
    TEditModel m;
    m.SetText("ab\r\ncd");
    // Offset 4 is just past CR LF, which fills offsets 2 and 3, so Backspace takes both and the
    // caret lands on 2.
    m.MoveCaret(4, false);
    ASSERT_TRUE(m.DeleteBack());
    EXPECT_EQ(m.Text(), "abcd");
    EXPECT_EQ(m.Caret(), 2);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.Text(), "ab\r\ncd");
    m.MoveCaret(2, false);
    ASSERT_TRUE(m.DeleteForward());
    EXPECT_EQ(m.Text(), "abcd");
    m.MoveCaret(0, false);
    EXPECT_FALSE(m.DeleteBack());
    m.MoveCaret(4, false);
    EXPECT_FALSE(m.DeleteForward());
}

TEST(EditModel, SelectionFollowsTheAnchor) {
    TEditModel m;
    m.SetText("hello world");
    m.MoveCaret(5, false);
    m.MoveCaret(0, true);  // Shift+Home
    EXPECT_EQ(m.SelStart(), 0);
    EXPECT_EQ(m.SelLength(), 5);
    EXPECT_EQ(m.Anchor(), 5);
    // An end of -1 selects to the end of the text; a start of -1, below, drops the selection and
    // leaves the caret at 11.
    m.SetSel(6, -1);
    EXPECT_EQ(m.SelText(), "world");
    m.SetSel(-1, 0);
    EXPECT_EQ(m.SelLength(), 0);
    EXPECT_EQ(m.Caret(), 11);
    m.SetSel(50, 60);
    EXPECT_EQ(m.SelStart(), 11);
}

TEST(EditModel, CharCaseConvertsTypedAndPresentText) {
    TEditModel m;
    m.SetText("Жук abc");
    m.SetCharCase(ecUpperCase);
    EXPECT_EQ(m.Text(), "ЖУК ABC");
    m.MoveCaret(7, false);
    m.TypeText("ё");
    EXPECT_EQ(m.Text(), "ЖУК ABCЁ");
    m.SetCharCase(ecLowerCase);
    EXPECT_EQ(m.Text(), "жук abcё");
}

TEST(EditModel, WordMotions) {
    TEditModel m;
    m.SetText("one  two\r\nthree");
    // The line break is a stop of its own: "two" ends at 8 and "three" starts at 10, so going
    // right from 5 stops at 8, then at 10.
    struct { int from, left, right; } cases[] = {
        {0, 0, 5}, {2, 0, 5}, {5, 0, 8}, {7, 5, 8}, {8, 5, 10}, {10, 8, 15}, {15, 10, 15}};
    for (auto c : cases) {
        EXPECT_EQ(m.WordLeft(c.from), c.left) << c.from;
        EXPECT_EQ(m.WordRight(c.from), c.right) << c.from;
    }
}

struct LinesCase {
    const char* name;
    const char* text;
    bool wrap;
    int width;  // in characters of 7 pixels
    std::vector<TEditLine> lines;
    friend std::ostream& operator<<(std::ostream& os, const LinesCase& c) { return os << c.name; }
};
bool operator==(const TEditLine& a, const TEditLine& b) {
    return a.Start == b.Start && a.Length == b.Length && a.Next == b.Next;
}

class EditLines : public ::testing::TestWithParam<LinesCase> {};
TEST_P(EditLines, BreakAsShown) {
    const LinesCase& c = GetParam();
    // Every character is 7 pixels wide, so a case's width is simply the number of characters that
    // fit.
    auto measure = [](const char*, int n) { return 7 * n; };
    std::vector<TEditLine> lines = BreakEditLines(c.text, c.wrap, 7 * c.width, measure);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i] == c.lines[i]) << "line " << i << ": " << lines[i].Start << "," << lines[i].Length
                                            << "," << lines[i].Next;
    }
}
// Each line is {Start, Length, Next}. In WrapAtBlanks "aaa bbb" is wider than 5, so the first line
// is {0, 3, 4}: the blank at 3 is left out of Length but skipped by Next. A final line break adds
// an empty line.
INSTANTIATE_TEST_SUITE_P(Cases, EditLines, ::testing::Values(
    LinesCase{"Empty", "", true, 5, {{0, 0, 0}}},
    LinesCase{"HardBreaks", "ab\r\ncd\nef", false, 1, {{0, 2, 4}, {4, 2, 7}, {7, 2, 9}}},
    LinesCase{"TrailingBreak", "ab\r\n", false, 5, {{0, 2, 4}, {4, 0, 4}}},
    LinesCase{"NoWrapKeepsLongLines", "aaa bbb ccc", false, 5, {{0, 11, 11}}},
    LinesCase{"WrapAtBlanks", "aaa bbb ccc", true, 5, {{0, 3, 4}, {4, 3, 8}, {8, 3, 11}}},
    LinesCase{"WrapFitsTwoWords", "aa bb cc dd", true, 5, {{0, 5, 6}, {6, 5, 11}}},
    LinesCase{"LongWordBreaksInside", "abcdefghij", true, 4, {{0, 4, 4}, {4, 4, 8}, {8, 2, 10}}},
    LinesCase{"HangingBlanks", "ab   ", true, 2, {{0, 5, 5}}},
    LinesCase{"WrapThenBreak", "aaa bbb\r\nc", true, 5, {{0, 3, 4}, {4, 3, 9}, {9, 1, 10}}}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

TEST(EditModel, LineOfChar) {
    std::vector<TEditLine> lines = {{0, 3, 4}, {4, 3, 8}, {8, 3, 11}};
    EXPECT_EQ(LineOfChar(lines, 0), 0);
    EXPECT_EQ(LineOfChar(lines, 3), 0);
    EXPECT_EQ(LineOfChar(lines, 4), 1);
    EXPECT_EQ(LineOfChar(lines, 11), 2);
}

}  // namespace
