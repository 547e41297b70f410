// The edit engine's text methods, search and replace with their questions, and its
// answers to the system edit messages.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/ZEVEdit.h"
#include "platform/ui/ControlTypes.h"
#include "platform/win/Messages.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// Calls the edit's text methods directly and sends it the system edit messages through Perform,
// without keys or mouse. The methods count positions from 1 while the messages count from 0, and
// several tests set a selection one way and read it the other. Searches may put up questions, so
// their answers are queued with AnswerNextBox before the call, and the boxes shown are checked
// afterwards.
class EditTextTest : public ControlsTest {
protected:
    TForm* form = nullptr;
    TZEVEdit* edit = nullptr;

    void SetUp() override {
        form = ShownForm();
        edit = Place<TZEVEdit>(form, 10, 10, 150, 21);
        app.RunUntilIdle();
    }
    void ExpectSel(Integer Start, Integer Length, const char* When) {
        EXPECT_EQ(edit->SelStart(), Start) << When;
        EXPECT_EQ(edit->SelLength(), Length) << When;
    }
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) { return edit->Perform(Msg, W, L); }
};

TEST_F(EditTextTest, SetSelAndGetSelSpeakZeroBasedOffsets) {
    edit->SetText("abcdefg");
    // The offsets mark the gaps between characters: from 2 up to but not including 5 covers the
    // third to fifth characters, which is start 3 and length 3 for the methods.
    Send(EM_SETSEL, 2, 5);
    ExpectSel(3, 3, "2..5");
    EXPECT_EQ(edit->GetSelText(), "cde");
    // Starts at a value that is not a valid answer here, so a cell left unwritten would be
    // noticed. The same offsets also come back packed in the result, start in the low word and end
    // in the high word.
    DWORD start = 99, end = 99;
    const LRESULT r = Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(LOWORD(r), 2);
    EXPECT_EQ(HIWORD(r), 5);
    EXPECT_EQ(Send(EM_GETSEL), r);  // no cells: only the result

    // An end of -1 stands for the end of the text, while a start of -1, sent next, drops the
    // selection.
    Send(EM_SETSEL, 0, static_cast<LPARAM>(-1));
    ExpectSel(1, 7, "all");
    Send(EM_SETSEL, static_cast<WPARAM>(-1), 3);
    EXPECT_EQ(edit->SelLength(), 0);
    // An end past the text stops at its end; an end before the start selects nothing.
    Send(EM_SETSEL, 4, 100);
    ExpectSel(5, 3, "past the end");
    Send(EM_SETSEL, 4, 1);
    EXPECT_EQ(edit->SelLength(), 0);

    // Room for three characters and the closing zero, so of the seven selected only "abc" is
    // copied and 3 is returned.
    char buf[4];
    Send(EM_SETSEL, 0, static_cast<LPARAM>(-1));
    EXPECT_EQ(edit->GetSelTextBuf(buf, sizeof buf), 3);  // cut to the buffer, with its zero
    EXPECT_STREQ(buf, "abc");
}

TEST_F(EditTextTest, LineAndUndoMessagesAnswerForTheOneLine) {
    edit->SetText("hello");
    EXPECT_EQ(Send(EM_GETLINECOUNT), 1);
    EXPECT_EQ(Send(EM_LINEINDEX, 0), 0);
    EXPECT_EQ(Send(EM_LINELENGTH), 5);
    char line[16] = {};
    // EM_GETLINE reads the capacity from the first word of the very buffer it then fills, so the
    // size goes in before the call. At 3, "hello" is cut to "hel", and the returned count tells
    // how much was written.
    const Word size = 3;
    std::memcpy(line, &size, sizeof size);
    EXPECT_EQ(Send(EM_GETLINE, 0, reinterpret_cast<LPARAM>(line)), 3);
    EXPECT_EQ(String(line, 3), "hel");
    Send(EM_LIMITTEXT, 9);
    EXPECT_EQ(Send(EM_GETLIMITTEXT), 9);
    EXPECT_EQ(Send(EM_SETREADONLY, 1), 1);
    EXPECT_TRUE(edit->ReadOnly());
    Send(EM_SETREADONLY, 0);
    Send(EM_SETMODIFY, 0);
    EXPECT_EQ(Send(EM_GETMODIFY), 0);

    // Two steps, one undone: both stacks hold one.
    Send(EM_SETSEL, 5, 5);
    Send(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("!"));
    Send(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("?"));
    EXPECT_EQ(edit->Text(), "hello!?");
    EXPECT_EQ(Send(EM_GETMODIFY), 1);
    EXPECT_EQ(Send(EM_UNDO), 1);
    EXPECT_EQ(edit->Text(), "hello!");
    EXPECT_TRUE(edit->CanRedo());
    // Emptying the undo buffer keeps the redo stack.
    Send(EM_EMPTYUNDOBUFFER);
    EXPECT_EQ(Send(EM_CANUNDO), 0);
    edit->Redo();
    EXPECT_EQ(edit->Text(), "hello!?");

    // A replacement without undo leaves neither stack anything.
    Send(EM_SETSEL, 0, 1);
    // A wParam of 0 asks for a replacement that cannot be undone. Undo and Redo below both leave
    // "Jello!?" alone, so the earlier steps are gone as well.
    Send(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("J"));
    EXPECT_EQ(edit->Text(), "Jello!?");
    edit->Undo();
    edit->Redo();
    EXPECT_EQ(edit->Text(), "Jello!?");

    TRect r;
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r, edit->TextRect());
    TPoint p{-1, -1};
    Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), 0);
    EXPECT_EQ(p, TPoint(edit->TextRect().Left, 0));
    EXPECT_EQ(Send(EM_CHARFROMPOS, 0, MAKELPARAM(40, 5)), 0);
}

TEST_F(EditTextTest, TextMethodsKeepTheSelection) {
    edit->SetText("abcd");
    // Integer property 5 is the caret position. The caret stands at 4 and the selection covers
    // "a", both apart from the characters about to be changed.
    edit->SetInteger(5, 4);
    edit->SetInteger(1, 1);
    edit->SetInteger(2, 1);
    // The arguments are a start and a count: characters 2 and 3 change, and the selection on the
    // first character stays where it was.
    edit->Upper(2, 2);
    EXPECT_EQ(edit->Text(), "aBCd");
    ExpectSel(1, 1, "upper");
    edit->Lower(1, 4);
    EXPECT_EQ(edit->Text(), "abcd");
    String s;
    edit->Copy(2, 2, s);
    EXPECT_EQ(s, "bc");
    edit->Cut(2, 2, s);
    EXPECT_EQ(s, "bc");
    EXPECT_EQ(edit->Text(), "ad");
    // The new text goes in front of position 2, so "ad" becomes "axyd". The five characters of "
    // tail" then bring the length to 9.
    edit->Insert(2, "xy");
    EXPECT_EQ(edit->Text(), "axyd");
    edit->Add(" tail");
    EXPECT_EQ(edit->GetLength(), 9);

    // The double space must not count as an empty word between "two" and "three".
    edit->SetText("one two  three");
    EXPECT_EQ(edit->CountWords(), 3);
    edit->SetInteger(5, 6);  // inside "two"
    EXPECT_EQ(edit->GetCurrentWord(), "two");
    // The caret at 6 stands between "t" and "w". The left part of the word is the single character
    // at 5, the right part the two characters from 6.
    edit->SelectLeftWord();
    ExpectSel(5, 1, "left word");
    edit->SelectRightWord();
    ExpectSel(6, 2, "right word");
    edit->SetInteger(5, 15);  // after the last character
    edit->SelectLeftWord();
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(EditTextTest, SearchSelectsTheHitAndAsksBeforeWrapping) {
    edit->SetText("abcb");
    EXPECT_TRUE(edit->Search("b", stTop, true, false, sdDown));
    ExpectSel(2, 1, "first b");
    EXPECT_EQ(edit->CursorPos(), 3);
    // Goes on from the caret, which the first hit left at 3, and ignores case, so "B" finds the
    // "b" at 4.
    EXPECT_TRUE(edit->Search("B", stCursor, false, false, sdDown));
    ExpectSel(4, 1, "second b");
    app.AnswerNextBox(IDYES);
    EXPECT_FALSE(edit->Search("B", stTop, true, false, sdDown));  // the case counts now; asked once
    ASSERT_EQ(app.Boxes().size(), 1u);
    app.ClearBoxes();

    // Past the end: Yes starts again from the top, No gives up.
    app.AnswerNextBox(IDYES);
    EXPECT_TRUE(edit->Search("b", stCursor, true, false, sdDown));
    ExpectSel(2, 1, "wrapped");
    ASSERT_EQ(app.Boxes().size(), 1u);
    EXPECT_EQ(app.Boxes()[0].Text, "At bottom ... restart from top?");
    EXPECT_EQ(app.Boxes()[0].Caption, "Search");
    EXPECT_EQ(app.Boxes()[0].Buttons(), static_cast<UINT>(MB_YESNO));
    app.AnswerNextBox(IDNO, "At top ... restart from bottom?");
    EXPECT_FALSE(edit->Search("z", stBottom, true, false, sdUp));

    edit->SetText("cab abc ab");
    // Whole words only: the "ab" in "cab" and in "abc" do not qualify, which leaves the one at 9.
    // The caret goes to 8, ahead of the hit, so the next upward search moves on to the "ab" that
    // begins "abc" at 5.
    EXPECT_TRUE(edit->Search("ab", stBottom, true, true, sdUp));
    ExpectSel(9, 2, "whole word upwards");
    EXPECT_EQ(edit->CursorPos(), 8);
    EXPECT_TRUE(edit->Search("ab", stCursor, true, false, sdUp));
    ExpectSel(5, 2, "next upwards");
    // An answer still queued would mean that an expected question was never asked.
    EXPECT_TRUE(app.PendingAnswers() == 0);
}

TEST_F(EditTextTest, ReplaceAskedAllSkipsThisHitAndAsksForEachLaterOne) {
    edit->SetText("a-a-a-a");
    // The first "a" stays because All only moves on. The next three are answered Yes, No, Yes,
    // which gives "a-b-a-b", and the fifth answer declines to start again from the top.
    app.AnswerNextBox(mrAll, "Replace?");
    app.AnswerNextBox(mrYes);
    app.AnswerNextBox(mrNo);
    app.AnswerNextBox(mrYes);
    app.AnswerNextBox(IDNO, "At bottom");
    // The last answer replaced: true, though the search then found no more.
    EXPECT_TRUE(edit->SearchAndReplace("a", "b", stTop, true, false, sdDown, true, false));
    EXPECT_EQ(edit->Text(), "a-b-a-b");
    const auto& boxes = app.Boxes();
    ASSERT_EQ(boxes.size(), 5u);
    // All is offered in the first question only; the three that follow leave it out.
    EXPECT_EQ(boxes[0].Answers, (std::vector<int>{mrYes, mrNo, mrCancel, mrAll}));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(boxes[i].Answers, (std::vector<int>{mrYes, mrNo, mrCancel})) << i;
    app.ClearBoxes();

    // Without a prompt every hit is replaced; Cancel ends at once.
    edit->SetText("x.x.x");
    // Replacing without a prompt still asks about wrapping at the end, so that answer has to be
    // queued too.
    app.AnswerNextBox(IDNO, "At bottom");
    edit->SearchAndReplace("x", "yy", stTop, true, false, sdDown, false, true);
    EXPECT_EQ(edit->Text(), "yy.yy.yy");
    app.AnswerNextBox(mrCancel);
    EXPECT_FALSE(edit->SearchAndReplace("yy", "z", stTop, true, false, sdDown, true, true));
    EXPECT_EQ(edit->Text(), "yy.yy.yy");
    // Upwards a replacement that holds the text is not found again.
    edit->SetText("aaa");
    // Each of the three hits becomes two characters, six in all. If the search looked again at
    // what it had just inserted, it would keep finding "a" there.
    edit->SearchAndReplace("a", "aa", stBottom, true, false, sdUp, false, true);
    EXPECT_EQ(edit->Text(), "aaaaaa");
}

} // namespace
