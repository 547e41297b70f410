// Edits driven as a user drives them: typing, selecting with the keyboard and the
// mouse, the clipboard, undo, and the messages other controls send to an edit.
#include <gtest/gtest.h>

#include "platform/win/ClipboardText.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Every test starts with an empty, focused edit on a shown form and an empty clipboard. Since
// `changes` counts from the creation of the edit, a test that sets text first must compare with an
// earlier count.
struct EditFixture : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    int changes = 0;

    void SetUp() override {
        // The clipboard outlives a fixture: text left by one test would otherwise be seen by the
        // next, and the password test relies on finding none.
        EmptyClipboardText();
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 200);
        edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 150, 21);
        edit->OnChange = [this](TObject*) { ++changes; };
        form->Show();
        app.RunUntilIdle();
        // Typed keys go to the focused control, so this has to follow the showing of the form.
        app.Focus(edit);
    }


    // The modifier is let go again at the end, so keys typed afterwards are plain ones. Tests that
    // need two modifiers at once send the steps themselves.
    void Chord(Word modifier, Word key) {
        app.KeyDown(modifier);
        app.KeyPress(key);
        app.KeyUp(modifier);
    }
};

TEST_F(EditFixture, TypingStopsAtMaxLengthAndShiftHomeSelectsToTheStart) {
    edit->SetMaxLength(6);
    app.TypeText("abcdefgh");
    EXPECT_EQ(edit->Text(), "abcdef");
    // Six and not eight: the two characters refused at the limit report no change.
    EXPECT_EQ(changes, 6);

    // Two steps left take the caret from 6 to 4, so Shift+Home selects the four characters before
    // it.
    app.KeyPress(VK_LEFT);
    app.KeyPress(VK_LEFT);
    Chord(VK_SHIFT, VK_HOME);
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelText(), "abcd");

    app.TypeText("X");  // replaces the selection
    EXPECT_EQ(edit->Text(), "Xef");
    // Removing "abcd" and putting in "X" are undone as one step.
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(edit->Text(), "abcdef");
}

TEST_F(EditFixture, PastePastTheLimitKeepsTextAndUndoWhole) {
    edit->SetMaxLength(8);
    edit->SetText("abcdef");
    edit->SetSelStart(2);
    edit->SetSelLength(2);
    // Four characters stay beside the selected two, so 8 - 4 = 4 of the six pasted ones fit and
    // "12" is cut off.
    PutClipboardText("WXYZ12");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(edit->Text(), "abWXYZef");
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(edit->Text(), "abcdef");
    // Undo restores the selection along with the text.
    EXPECT_EQ(edit->SelText(), "cd");

    edit->SetMaxLength(6);  // the selection's room only
    edit->SetSelStart(2);
    edit->SetSelLength(2);
    // The clipboard still holds all six characters; now there is room for 6 - 4 = 2.
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(edit->Text(), "abWXef");
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(edit->Text(), "abcdef");
    app.KeyPress(VK_END);  // full, nothing selected: nothing changes
    // Counted right before the paste, so the check below shows that a paste without room does not
    // fire OnChange either.
    int before = changes;
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(edit->Text(), "abcdef");
    EXPECT_EQ(changes, before);
}

TEST_F(EditFixture, ClipboardKeysAndOverwrite) {
    edit->SetText("hello world");
    Chord(VK_CONTROL, 'A');
    EXPECT_EQ(edit->SelLength(), 11);
    // Home drops the selection made by Ctrl+A, so the copy below depends on Shift+End alone.
    app.KeyPress(VK_HOME);
    Chord(VK_SHIFT, VK_END);
    Chord(VK_CONTROL, 'C');
    String clip;
    ASSERT_TRUE(GetClipboardText(&clip));
    EXPECT_EQ(clip, "hello world");

    app.KeyPress(VK_HOME);
    app.KeyDown(VK_CONTROL);
    app.KeyPress(VK_RIGHT);  // to the next word
    app.KeyDown(VK_SHIFT);
    // With Shift added, the next word step selects from 6 to 11, which is "world".
    app.KeyPress(VK_RIGHT);
    // Shift goes up before X while Ctrl stays down, so the key arrives as Ctrl+X.
    app.KeyUp(VK_SHIFT);
    app.KeyPress('X');       // Ctrl+X cuts
    app.KeyUp(VK_CONTROL);
    EXPECT_EQ(edit->Text(), "hello ");
    ASSERT_TRUE(GetClipboardText(&clip));
    EXPECT_EQ(clip, "world");

    app.KeyPress(VK_HOME);
    app.KeyPress(VK_INSERT);  // overwrite
    app.TypeText("J");
    EXPECT_EQ(edit->Text(), "Jello ");
    // The caret is after the "J": Delete takes the "e" behind it, Backspace then the "J" before
    // it.
    app.KeyPress(VK_DELETE);
    EXPECT_EQ(edit->Text(), "Jllo ");
    app.KeyPress(VK_BACK);
    EXPECT_EQ(edit->Text(), "llo ");
}

TEST_F(EditFixture, PasswordReadOnlyAndCase) {
    edit->SetPasswordChar('*');
    app.TypeText("secret");
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'C');
    EXPECT_FALSE(GetClipboardText(nullptr));  // a password is never copied
    EXPECT_EQ(edit->Text(), "secret");

    edit->SetPasswordChar(0);
    edit->SetReadOnly(true);
    app.TypeText("x");
    app.KeyPress(VK_BACK);
    EXPECT_EQ(edit->Text(), "secret");

    edit->SetReadOnly(false);
    // The case applies at once to the text already there and then to what is typed, Cyrillic
    // letters included.
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), "SECRET");
    app.KeyPress(VK_END);
    app.TypeText("ы");
    EXPECT_EQ(edit->Text(), "SECRETЫ");
}

TEST_F(EditFixture, PositionsFromCharactersAndBack) {
    edit->SetText("abc");
    TPoint p0 = LParamToPoint(edit->Perform(EM_POSFROMCHAR, 0, 0));
    // Position 3 is just after the last of three characters and still has a place; position 9
    // further down is beyond the text and gives -1.
    TPoint p3 = LParamToPoint(edit->Perform(EM_POSFROMCHAR, 3, 0));
    EXPECT_GT(p3.X, p0.X);
    EXPECT_EQ(p3.Y, p0.Y);
    LRESULT hit = edit->Perform(EM_CHARFROMPOS, 0, PointToLParam({p3.X + 1, p3.Y + 2}));
    // The low word of the answer is the character position.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(hit)), 3);
    EXPECT_EQ(edit->Perform(EM_POSFROMCHAR, 9, 0), -1);

    // A new formatting rectangle moves the text.
    TRect r = Rect(20, 3, 140, 17);
    edit->Perform(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(LParamToPoint(edit->Perform(EM_POSFROMCHAR, 0, 0)), TPoint(20, 3));

    // A click puts the caret between the characters nearest to it.
    app.Click(edit, {20 + (p3.X - p0.X) / 3 * 2 + 1, 8});
    EXPECT_EQ(edit->SelStart(), 2);
}

TEST_F(EditFixture, LongTextScrollsToKeepTheCaretInView) {
    app.TypeText(String(60, 'w'));
    TPoint caret = LParamToPoint(edit->Perform(EM_POSFROMCHAR, 60, 0));
    EXPECT_LT(caret.X, edit->ClientWidth());
    // The caret being in view and the first character left of the edge together prove that the
    // text scrolled.
    EXPECT_LT(LParamToPoint(edit->Perform(EM_POSFROMCHAR, 0, 0)).X, 0);
    app.KeyPress(VK_HOME);
    // An unscrolled text starts at 1.
    EXPECT_EQ(LParamToPoint(edit->Perform(EM_POSFROMCHAR, 0, 0)).X, 1);

    // Scrolled while narrow, then widened so the text fits: it shows from its start.
    edit->SetText("abcdefgh");
    edit->SetWidth(12);
    app.KeyPress(VK_END);
    // Makes sure the text really is scrolled, or the check after the widening would prove nothing.
    ASSERT_LT(LParamToPoint(edit->Perform(EM_POSFROMCHAR, 0, 0)).X, 0);
    edit->SetWidth(200);
    EXPECT_EQ(LParamToPoint(edit->Perform(EM_POSFROMCHAR, 0, 0)).X, 1);
    // The caret stayed at the end, so it was the new width and not a caret move that brought the
    // start back.
    EXPECT_EQ(edit->SelStart(), 8);
}

TEST_F(EditFixture, TheBorderIsAClientEdgeOnlyWithNewStyleControlsAndCtl3D) {
    // The styles are chosen when the window is created, so it is made anew for each reading and
    // the handle is fetched after that. The pair is client edge, then plain border.
    auto border = [&] {
        edit->RecreateWnd();
        app.RunUntilIdle();
        return std::make_pair((GetWindowLong(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0,
                              (GetWindowLong(edit->Handle(), GWL_STYLE) & WS_BORDER) != 0);
    };
    EXPECT_EQ(border(), std::make_pair(true, false));
    NewStyleControls = false;
    EXPECT_EQ(border(), std::make_pair(false, true));
    // The switch is global and must be put back for the tests that follow. The checks before it
    // are EXPECT, so a failure there does not skip this line.
    NewStyleControls = true;
    edit->SetCtl3D(false);
    EXPECT_EQ(border(), std::make_pair(false, true));
}

TEST_F(EditFixture, AControlInsideTheEditLeavesItsSizeAlone) {
    auto* inner = new TEdit(form);
    inner->SetBounds(0, 0, 15, 12);
    inner->SetParent(edit);
    // A height of 24 differs from the 21 of the setup, so the checks show that the size asked for
    // is taken and the inner control does not change it.
    edit->SetBounds(10, 10, 150, 24);
    EXPECT_EQ(edit->Width(), 150);
    EXPECT_EQ(edit->Height(), 24);
}

TEST(Memo, LinesWrapScrollAndFollowTheText) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 320, 240);
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(5, 5, 120, 60);
    memo->SetScrollBars(ssVertical);
    form->Show();
    app.RunUntilIdle();

    memo->Lines()->Add("first");
    memo->Lines()->Add("second");
    // Each added line ends with a break, and the last break does not count as a third, empty line.
    EXPECT_EQ(memo->Text(), "first\r\nsecond\r\n");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    memo->Lines()->Insert(1, "middle");
    memo->Lines()->Delete(0);
    EXPECT_EQ(memo->Lines()->Text(), "middle\r\nsecond\r\n");
    memo->Lines()->SetStrings(1, "last");
    EXPECT_EQ(memo->Lines()->Strings(1), "last");

    // A long paragraph wraps into several shown lines; the log scrolls to its end.
    memo->Lines()->Clear();
    for (int i = 0; i < 20; ++i) memo->Lines()->Add("line " + std::to_string(i));
    EXPECT_GE(memo->Perform(EM_GETLINECOUNT, 0, 0), 20);
    // Of 20 lines only a few fit in 60 pixels, so a first visible line above 10 means the memo
    // followed the added text down.
    EXPECT_GT(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 10);
    memo->SetText("word word word word word word word word");
    // The message counts lines as shown, after wrapping, while Lines() counts those ended by real
    // breaks: this text is several of the first and one of the second.
    EXPECT_GT(memo->Perform(EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(memo->Lines()->Count(), 1);

    // Keys move between shown lines; Enter types a line break.
    app.Focus(memo);
    app.KeyDown(VK_CONTROL);
    app.KeyPress(VK_HOME);
    app.KeyUp(VK_CONTROL);
    // The text is a single paragraph, so Down has a line to go to only because it wraps.
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(memo->CaretPos().Y, 1);
    // Home goes to the start of the shown line and not of the paragraph, so Enter splits the text
    // there into two lines.
    app.KeyPress(VK_HOME);
    app.KeyPress(VK_RETURN);
    EXPECT_EQ(memo->Lines()->Count(), 2);
}

}  // namespace
