// The edit control as the configurator's windows use it: typing, keys, the caret and
// the selection, the clipboard, undo, password fields, the mouse, scrolling, painting
// and geometry. Input goes through the headless driver.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/ZEVEdit.h"
#include "controls/ZEVLabel.h"
#include "controls/base/ZEVClass.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Menus.h"
#include "platform/win/Caret.h"
#include "platform/win/ClipboardText.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"

namespace {

class EditTest : public ControlsTest {
protected:
    TForm* form = nullptr;
    TZEVEdit* edit = nullptr;
    int changes = 0;
    std::vector<String> seen;  // the text at each OnChange

    void SetUp() override {
        form = ShownForm();
        edit = MakeEdit(10, 10, 150);
        edit->OnChange = [this](TObject*) { ++changes; seen.push_back(edit->GetText()); };
        app.RunUntilIdle();
    }
    TZEVEdit* MakeEdit(int Left, int Top, int Width) {
        auto* e = Place<TZEVEdit>(form, Left, Top, Width, 21);
        e->Caret()->SetBlinkRate(530);
        return e;
    }
    void Focus(TWinControl* C) {
        app.Focus(C);
        app.RunUntilIdle();
    }
    void Key(Word VirtKey, Word Modifier = 0) {
        if (Modifier != 0) app.KeyDown(Modifier);
        app.KeyPress(VirtKey);
        if (Modifier != 0) app.KeyUp(Modifier);
        app.RunUntilIdle();
    }
    void Type(const String& S) {
        app.TypeText(S);
        app.RunUntilIdle();
    }
    void Select(int Start, int Length) {
        edit->SetInteger(1, Start);
        edit->SetInteger(2, Length);
    }
    // The x of the caret position P (1-based) in the client area.
    int XOf(TZEVBaseEdit* E, int P) {
        E->Canvas()->Font()->Assign(E->Font());
        return E->TextRect().Left + E->Canvas()->TextWidth(E->Text().substr(0, P - 1)) - E->ScrollOffset();
    }
};

TEST_F(EditTest, SettingTheTextFiresOnceAndKeepsUndoAndModified) {
    Focus(edit);
    Type("ab");
    changes = 0;
    edit->pSetText("ab");
    EXPECT_EQ(changes, 0);
    Select(1, 1);
    edit->pSetText("hello");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->CursorPos(), 1);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_TRUE(edit->Modified());
    EXPECT_TRUE(edit->CanUndo());

    edit->SetInteger(0, 32);
    edit->pSetText(String(40, 'w'));
    EXPECT_EQ(edit->GetText(), String(32, 'w'));
    Key(VK_END);
    Type("z");
    EXPECT_EQ(edit->GetText(), String(32, 'w'));
}

TEST_F(EditTest, APasteThatWouldPassMaxLengthIsRefusedWhole) {
    edit->SetInteger(0, 32);
    const String original = "0123456789abcdefghijklmnopqrstuv";
    edit->pSetText(original);
    Focus(edit);
    Select(3, 2);
    PutClipboardText("12345");
    Key('V', VK_CONTROL);
    EXPECT_EQ(edit->GetText(), original);
    Type("#");  // replaces the two selected characters: fits
    EXPECT_EQ(edit->GetText(), "01#456789abcdefghijklmnopqrstuv");
    edit->Undo();
    EXPECT_EQ(edit->GetText(), original);
    edit->Undo();  // nothing else was recorded
    EXPECT_EQ(edit->GetText(), original);
}

TEST_F(EditTest, PasswordFieldKeepsTheTextShowsMasksAndRefusesTheClipboard) {
    auto* plain = MakeEdit(10, 50, 150);
    auto* other = MakeEdit(10, 90, 150);
    plain->pSetText("******");
    edit->SetPasswordChar('*');
    Focus(edit);
    Type("s\xE5kret");  // a Cyrillic letter typed as its Windows-1251 byte
    EXPECT_EQ(edit->GetText(), "s\xE5kret");
    EXPECT_EQ(edit->Perform(EM_GETPASSWORDCHAR), '*');
    Focus(other);
    int differing = 0;
    for (int y = 0; y < edit->ClientHeight(); ++y)
        for (int x = 0; x < edit->ClientWidth(); ++x)
            differing += Rgb(edit, x, y) != Rgb(plain, x, y);
    EXPECT_EQ(differing, 0);

    Focus(edit);
    PutClipboardText("zz");
    Key('A', VK_CONTROL);
    ASSERT_EQ(edit->SelLength(), 6);
    for (auto [key, modifier] : {std::pair<Word, Word>{'C', VK_CONTROL}, {'X', VK_CONTROL}, {'V', VK_CONTROL},
                                 {VK_DELETE, VK_SHIFT}}) {
        Key(key, modifier);
        String clip;
        ASSERT_TRUE(GetClipboardText(&clip));
        EXPECT_EQ(clip, "zz") << key;
        EXPECT_EQ(edit->GetText(), "s\xE5kret") << key;
    }

    changes = 0;
    edit->SetPasswordChar('#');
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->ShownText(), "######");
}

TEST_F(EditTest, ASeventhCharacterCutBackByOnChangeLeavesTheCaretAfterTheSixth) {
    edit->SetPasswordChar('*');
    edit->OnChange = [this](TObject*) {
        seen.push_back(edit->GetText());
        if (edit->GetText().size() > 6) edit->pSetText(edit->GetText().substr(0, 6));
    };
    edit->pSetText("123456");
    Focus(edit);
    Key(VK_END);
    seen.clear();
    Type("7");
    EXPECT_EQ(seen, (std::vector<String>{"1234567", "123456"}));
    EXPECT_EQ(edit->CursorPos(), 7);
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(EditTest, KeysThroughTheDriver) {
    Focus(edit);
    // Backspace at the very start does nothing.
    Key(VK_BACK);
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(changes, 0);
    // Delete after the last character still counts as an edit.
    edit->pSetText("abc");
    changes = 0;
    Key(VK_END);
    Key(VK_DELETE);
    EXPECT_EQ(edit->GetText(), "abc");
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(changes, 1);
    // Shift+Home selects to the start.
    Key(VK_HOME, VK_SHIFT);
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 3);
    // A capital typed with Shift held replaces the selection and selects nothing.
    app.KeyDown(VK_SHIFT);
    Type("Q");
    app.KeyUp(VK_SHIFT);
    EXPECT_EQ(edit->GetText(), "Q");
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->CursorPos(), 2);
    // Insert switches every edit to overwrite; Undo restores the overwritten character.
    auto* second = MakeEdit(10, 50, 150);
    second->pSetText("abc");
    Key(VK_INSERT);
    EXPECT_FALSE(ZEVApplication->EditMode().contains(emInsert));
    Focus(second);
    Key(VK_HOME);
    Key(VK_RIGHT);
    Type("x");
    EXPECT_EQ(second->GetText(), "axc");
    second->Undo();
    EXPECT_EQ(second->GetText(), "abc");
    Key(VK_INSERT);
    // Enter reaches OnKeyUp.
    Word up = 0;
    second->OnKeyUp = [&](TObject*, Word& K, TShiftState) { up = K; };
    Key(VK_RETURN);
    EXPECT_EQ(up, VK_RETURN);
}

TEST_F(EditTest, AutoSelectSelectsAllOnTabButNotOnAClick) {
    auto* first = MakeEdit(10, 50, 150);
    edit->SetAutoSelect(true);
    edit->pSetText("hello world");
    Focus(first);
    Key(VK_TAB, VK_SHIFT);
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelLength(), 11);
    Focus(first);
    app.Click(edit, {XOf(edit, 3), 10});
    app.RunUntilIdle();
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->CursorPos(), 3);
}

}  // namespace
