// The edit control as the configurator's windows use it: typing, keys, the caret and
// the selection, the clipboard, undo, password fields, the mouse, scrolling, painting
// and geometry. Input goes through the headless driver.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "controls/ZEVEdit.h"
#include "controls/ZEVLabel.h"
#include "controls/ZEVMaskEdit.h"
#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVImageList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/Menus.h"
#include "platform/win/Caret.h"
#include "platform/win/ClipboardText.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// Puts an edit on a shown form, sends it keys, typed text, clicks and drags, and checks the text,
// the selection, the caret and, in some tests, the painted pixels. SetUp builds the form and the
// edit before each test and hooks OnChange to the counter and the list of texts seen. The input
// helpers run the application until idle after each action, so a test can check the result
// straight away. Caret and selection positions count from 1, and XOf turns such a position into a
// client x for the mouse tests.
class EditTest : public ControlsTest {
protected:
    TForm* form = nullptr;
    TZEVEdit* edit = nullptr;
    // Runs on from SetUp, so a test sets it to 0 just before the step it measures. It stops
    // counting in a test that installs its own OnChange.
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
    // A Modifier of 0 means a plain key. Otherwise it goes down before the key and is released
    // after it, so it does not stay held for the next input.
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
    // Integer property 1 is the selection start, counted from 1, and 2 is its length. Neither is
    // checked against the text, which the test of selections past the text relies on.
    void Select(int Start, int Length) {
        edit->SetInteger(1, Start);
        edit->SetInteger(2, Length);
    }
    // The x of the caret position P (1-based) in the client area.
    int XOf(TZEVBaseEdit* E, int P) {
        // TextWidth measures with the canvas's current font, so the edit's own font has to be
        // assigned first. Position P has P - 1 characters before it: for "WWWW" and P = 3 the
        // width of "WW" is added to the left edge of the text, less what is scrolled away.
        E->Canvas()->Font()->Assign(E->Font());
        return E->TextRect().Left + E->Canvas()->TextWidth(E->Text().substr(0, P - 1)) - E->ScrollOffset();
    }
};

TEST_F(EditTest, SettingTheTextFiresOnceAndKeepsUndoAndModified) {
    Focus(edit);
    Type("ab");
    changes = 0;
    // Setting the text the edit already holds is no change, so OnChange stays silent.
    edit->pSetText("ab");
    EXPECT_EQ(changes, 0);
    // A different text sends the caret back to 1 and drops this selection, but the modified flag
    // and the undo step left by typing "ab" remain.
    Select(1, 1);
    edit->pSetText("hello");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->CursorPos(), 1);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_TRUE(edit->Modified());
    EXPECT_TRUE(edit->CanUndo());

    // Integer property 0 is the maximum length. It binds the program as well as the user: 40
    // characters set from code are cut to 32, and a further one typed at the end is not taken.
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
    // The original already has 32 characters. Pasting 5 over the 2 selected would make 32 - 2 + 5
    // = 35, so nothing is pasted, not even the part that would fit. The single "#" gives 31 and
    // goes in.
    Select(3, 2);
    PutClipboardText("12345");
    Key('V', VK_CONTROL);
    EXPECT_EQ(edit->GetText(), original);
    Type("#");  // replaces the two selected characters: fits
    EXPECT_EQ(edit->GetText(), "01#456789abcdefghijklmnopqrstuv");
    // One undo takes back the "#". The second finds nothing, which shows that the refused paste
    // left no step of its own.
    edit->Undo();
    EXPECT_EQ(edit->GetText(), original);
    edit->Undo();  // nothing else was recorded
    EXPECT_EQ(edit->GetText(), original);
}

TEST_F(EditTest, PasswordFieldKeepsTheTextShowsMasksAndRefusesTheClipboard) {
    auto* plain = MakeEdit(10, 50, 150);
    auto* other = MakeEdit(10, 90, 150);
    // Six real asterisks serve as the reference picture for the six masked characters typed into
    // the other edit.
    plain->pSetText("******");
    edit->SetPasswordChar('*');
    Focus(edit);
    Type("s\xE5kret");  // a Cyrillic letter typed as its Windows-1251 byte
    EXPECT_EQ(edit->GetText(), "s\xE5kret");
    EXPECT_EQ(edit->Perform(EM_GETPASSWORDCHAR), '*');
    // The focus goes to a third edit, so neither of the two being compared shows a caret that
    // would make their pixels differ.
    Focus(other);
    int differing = 0;
    for (int y = 0; y < edit->ClientHeight(); ++y)
        for (int x = 0; x < edit->ClientWidth(); ++x)
            differing += Rgb(edit, x, y) != Rgb(plain, x, y);
    EXPECT_EQ(differing, 0);

    // With all six characters selected, copy, cut and paste are tried, with Shift+Delete as the
    // second way to cut. The clipboard must still hold "zz" and the text must stay whole after
    // each one, so a refused cut may not delete either.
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
    // Another mask character fires OnChange although the stored text is the same; only what is
    // shown turns into six "#".
    edit->SetPasswordChar('#');
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->ShownText(), "######");
}

TEST_F(EditTest, ASeventhCharacterCutBackByOnChangeLeavesTheCaretAfterTheSixth) {
    edit->SetPasswordChar('*');
    edit->OnChange = [this](TObject*) {
        seen.push_back(edit->GetText());
        // Setting the text inside OnChange fires OnChange again before the outer call returns. The
        // nested call sees six characters, so the condition fails and the recursion ends there.
        if (edit->GetText().size() > 6) edit->pSetText(edit->GetText().substr(0, 6));
    };
    edit->pSetText("123456");
    Focus(edit);
    Key(VK_END);
    seen.clear();
    Type("7");
    // The outer call records the seven characters first, then the nested one records the cut text.
    // Position 7 is the place after the sixth character, so the caret has not jumped to the start
    // as it does when the program sets a text in the first test.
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
    // Setting "abc" has already fired OnChange, so the count starts again for the Delete key
    // alone.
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
    // The key is pressed in one edit and tried out in another: the insert mode lives in
    // ZEVApplication, not in the control.
    Key(VK_INSERT);
    EXPECT_FALSE(ZEVApplication->EditMode().contains(emInsert));
    Focus(second);
    // Home and Right put the caret between "a" and "b", so the "x" takes the place of "b" and
    // gives "axc" instead of "axbc".
    Key(VK_HOME);
    Key(VK_RIGHT);
    Type("x");
    EXPECT_EQ(second->GetText(), "axc");
    second->Undo();
    EXPECT_EQ(second->GetText(), "abc");
    // Switches back to inserting. The mode is shared, so without this second press it would
    // outlast the edits of this test.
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
    // Shift+Tab goes back from the second edit to the first, so the focus arrives by keyboard and
    // all 11 characters of "hello world" get selected.
    Key(VK_TAB, VK_SHIFT);
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelLength(), 11);
    // The focus has to leave again, so that the click is what brings it back. The click then only
    // sets the caret, here before the third character.
    Focus(first);
    app.Click(edit, {XOf(edit, 3), 10});
    app.RunUntilIdle();
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->CursorPos(), 3);
}

// The default context menu's item of this caption.
TMenuItem* MenuItem(TPopupMenu* Menu, const String& Caption) {
    // The comparison is exact, so the caller passes the caption with its ampersand, as in "&Undo".
    for (int i = 0; i < Menu->Items()->Count(); ++i)
        if (Menu->Items()->Items(i)->Caption() == Caption) return Menu->Items()->Items(i);
    return nullptr;
}

TEST_F(EditTest, UndoAndTheContextMenu) {
    {
        // CreateContextMenu hands over a new menu that the caller has to free, hence the
        // unique_ptr. A fresh one is made for each check, so its items reflect the state of the
        // edit at that moment.
        std::unique_ptr<TPopupMenu> menu(edit->CreateContextMenu());
        TMenuItem* undo = MenuItem(menu.get(), "&Undo");
        ASSERT_NE(undo, nullptr);
        // Undo is offered even in an untouched edit; choosing it then simply leaves the text
        // empty.
        EXPECT_TRUE(undo->Enabled());
        undo->Click();
        EXPECT_EQ(edit->GetText(), "");
    }
    edit->pSetText("abcd");
    Focus(edit);
    // Two steps to the right put the caret at 3, between "b" and "c". Undo has to bring back both
    // "abcd" and that caret position.
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Type("x");
    EXPECT_EQ(edit->GetText(), "abxcd");
    {
        std::unique_ptr<TPopupMenu> menu(edit->CreateContextMenu());
        MenuItem(menu.get(), "&Undo")->Click();
    }
    EXPECT_EQ(edit->GetText(), "abcd");
    EXPECT_EQ(edit->CursorPos(), 3);

    // Read-only: Cut copies and changes nothing; Delete is offered but does nothing.
    edit->SetReadOnly(true);
    Select(2, 2);
    Key('X', VK_CONTROL);
    String clip;
    ASSERT_TRUE(GetClipboardText(&clip));
    EXPECT_EQ(clip, "bc");
    EXPECT_EQ(edit->GetText(), "abcd");
    {
        std::unique_ptr<TPopupMenu> menu(edit->CreateContextMenu());
        TMenuItem* del = MenuItem(menu.get(), "&Delete");
        EXPECT_TRUE(del->Enabled());
        // The menu greys out Cut for a read-only edit, whereas Ctrl+X above still copied the
        // selection.
        EXPECT_FALSE(MenuItem(menu.get(), "&Cut")->Enabled());
        del->Click();
    }
    EXPECT_EQ(edit->GetText(), "abcd");

    // Paste with no text on the clipboard deletes the selection.
    edit->SetReadOnly(false);
    EmptyClipboardText();
    Select(2, 2);
    Key('V', VK_CONTROL);
    EXPECT_EQ(edit->GetText(), "ad");
}

TEST_F(EditTest, ASelectionPastTheTextSelectsOnlyWhatThereIs) {
    // Set by the program without a check.
    edit->pSetText("abc");
    Focus(edit);
    const struct {
        int start, length;
        // For "abc": start 5 lies past the end and gives nothing, 2 with length 10 is cut to "bc",
        // 4 is the place after the last character, and start 0 counts as the first character, so
        // length 2 gives "ab".
        const char* selected;
    } cases[] = {{5, 3, ""}, {2, 10, "bc"}, {4, 1, ""}, {0, 2, "ab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_NO_THROW(Select(c.start, c.length));
        EXPECT_EQ(edit->GetSelText(), c.selected);
        // Forces a repaint while the odd selection is set, since painting has to cope with such a
        // range as well as GetSelText.
        edit->Invalidate();
        EXPECT_NO_THROW(app.RunUntilIdle());
    }
    Select(1, 0);

    // Undo of a replaced selection after the program set a shorter text: the old text
    // comes back at the end of the new one and the selection is cut to it.
    edit->pSetText("abcdefg");
    // Selects "efg", so the undo step holds those three characters for position 5, a place that no
    // longer exists once the text is empty.
    Select(5, 3);
    Type("x");
    ASSERT_EQ(edit->GetText(), "abcdx");
    edit->pSetText("");
    EXPECT_NO_THROW(edit->Undo());
    EXPECT_EQ(edit->GetText(), "efg");
    EXPECT_EQ(edit->GetSelText(), "");
    EXPECT_NO_THROW(app.RunUntilIdle());
}

TEST_F(EditTest, AClickSnapsToTheNearerEdgeOfTheCharacter) {
    edit->pSetText("WWWW");
    Focus(edit);
    const int left = XOf(edit, 2), right = XOf(edit, 3);  // the second W
    // The second W lies between caret positions 2 and 3. Clicks in its left half give 2 and in its
    // right half 3; the two middle samples keep a little off the exact centre, so rounding does
    // not decide the result.
    const struct { int X; int Caret; } cases[] = {
        {left + 1, 2}, {(left + right) / 2 - 1, 2}, {(left + right) / 2 + 2, 3}, {right - 1, 3}};
    for (const auto& c : cases) {
        app.Advance(1000);  // each click on its own, not a double click
        app.Click(edit, {c.X, 10});
        app.RunUntilIdle();
        EXPECT_EQ(edit->CursorPos(), c.Caret) << c.X;
    }
}

TEST_F(EditTest, DraggingASelectionMovesItOrCollapsesIt) {
    edit->pSetText("abcdef");
    Focus(edit);
    // Dropped onto itself: the selection only collapses.
    Select(2, 3);
    app.Drag(edit->Handle(), {XOf(edit, 3), 10}, {XOf(edit, 4), 10});
    app.RunUntilIdle();
    EXPECT_EQ(edit->GetText(), "abcdef");
    EXPECT_EQ(edit->SelLength(), 0);
    // Dropped after "e": "bcd" moves there, the caret stands before it, nothing selected.
    app.Advance(1000);  // not a double click
    Select(2, 3);
    // The press falls inside "bcd" and the release at position 6, after "e". Taking "bcd" out
    // leaves "aef", and putting it back after the "e" gives "aebcdf", with the caret at 3 in front
    // of the "b".
    app.Drag(edit->Handle(), {XOf(edit, 3) + 2, 10}, {XOf(edit, 6), 10});
    app.RunUntilIdle();
    EXPECT_EQ(edit->GetText(), "aebcdf");
    EXPECT_EQ(edit->CursorPos(), 3);
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(EditTest, ScrollingKeepsTheCaretVisible) {
    // At 60 pixels the 26 letters typed below cannot all be visible, so the edit has to scroll to
    // follow the caret.
    edit->SetWidth(60);
    app.RunUntilIdle();
    Focus(edit);
    Type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_GT(edit->ScrollOffset(), 0);
    TCaretInfo caret = GetCaretInfo();
    EXPECT_TRUE(caret.Rect.Left >= edit->TextRect().Left && caret.Rect.Left <= edit->TextRect().Right)
        << caret.Rect.Left;
    // Typing left the caret after the 26th letter, so 26 steps bring it back to position 1 and the
    // scroll offset to 0.
    for (int i = 0; i < 26; ++i) Key(VK_LEFT);
    EXPECT_EQ(edit->ScrollOffset(), 0);
    Type("x");
    Key(VK_END);
    EXPECT_GT(edit->ScrollOffset(), 0);
    // The edit is still scrolled to its end here. A text that fits must reset the offset, or it
    // would be drawn out of view.
    edit->pSetText("short");
    EXPECT_EQ(edit->ScrollOffset(), 0);
}

TEST_F(EditTest, ABitmapCaretTakesTheBitmapsSizeOrIsTiledOrStretched) {
    TBitmap pattern;
    pattern.SetSize(2, 3);
    pattern.Canvas()->SetPixels(0, 0, clBlack);
    edit->Caret()->SetStyle(csBitmap);
    // Word properties 0 and 1 are the caret's own width and height. They count when the bitmap is
    // tiled or stretched (5 x 7) and give way to the bitmap's 2 x 3 in cbBmpSize mode.
    edit->Caret()->SetWord(0, 5);
    edit->Caret()->SetWord(1, 7);
    edit->Caret()->SetBitmap(&pattern);
    for (const auto& [mode, w, h] : {std::tuple{cbBmpSize, 2, 3}, std::tuple{cbTile, 5, 7}, std::tuple{cbStretch, 5, 7}}) {
        edit->Caret()->SetCaretBmpMode(mode);
        // The edit gains the focus anew for each mode, and the form takes it at the end of the
        // pass, so the caret measured is one shown after the mode was set.
        Focus(edit);
        const TCaretInfo caret = GetCaretInfo();
        EXPECT_EQ(caret.Rect.Width(), w) << mode;
        EXPECT_EQ(caret.Rect.Height(), h) << mode;
        Focus(form);
    }
}

TEST_F(EditTest, ABitmapCaretMayTakeItsBitmapFromAnImageList) {
    // Item 0 holds two 4 x 9 images (the second marked by a black pixel), item 1 one 3 x 6.
    auto* list = new TZEVImageList(form);
    const auto addItem = [&](int W, int H, int Images) {
        list->Add();
        TZEVImageListItem* item = list->Item(list->Count() - 1);
        item->SetWidth(W);
        item->SetHeight(H);
        TBitmap image;
        image.SetSize(W, H);
        image.Canvas()->Brush()->SetColor(clWhite);
        image.Canvas()->FillRect({0, 0, W, H});
        for (int i = 0; i < Images; ++i) {
            // The black pixel at (1, 1) tells the two otherwise white images apart, so reading
            // that pixel from the caret's bitmap shows which image was loaded.
            if (i == 1) image.Canvas()->SetPixels(1, 1, clBlack);
            item->Add(&image, nullptr);
        }
    };
    addItem(4, 9, 2);
    TZEVCaret* caret = edit->Caret();
    caret->SetStyle(csBitmap);
    // Word property 2 is the image within an item and 3 the item within the list. The index is
    // remembered until a list is assigned, and then the second, marked image is loaded.
    caret->SetWord(2, 1);  // ImageIndex before the list: nothing to load yet
    EXPECT_TRUE(caret->Bitmap()->Empty());
    caret->SetImageList(list);
    EXPECT_EQ(caret->ImageList(), list);
    EXPECT_EQ(caret->Bitmap()->Width(), 4);
    EXPECT_EQ(caret->Bitmap()->Canvas()->Pixels(1, 1), clBlack);
    Focus(edit);
    TCaretInfo shown = GetCaretInfo();
    EXPECT_EQ(shown.Window, edit->Handle());
    EXPECT_EQ(shown.Rect.Width(), 4);
    EXPECT_EQ(shown.Rect.Height(), 9);
    Focus(form);

    // A change of the list's contents reloads the picture; so does another item.
    TBitmap plain;
    plain.SetSize(4, 9);
    plain.Canvas()->Brush()->SetColor(clWhite);
    plain.Canvas()->FillRect({0, 0, 4, 9});
    list->Item(0)->Replace(1, &plain, nullptr);
    // The caret picks up the replaced image after this notification: the pixel that was black is
    // now white.
    list->Change();
    EXPECT_EQ(caret->Bitmap()->Canvas()->Pixels(1, 1), clWhite);
    addItem(3, 6, 1);
    // The new item has a single image, so the image index goes back to 0 before the caret is
    // pointed at item 1.
    caret->SetWord(2, 0);
    caret->SetWord(3, 1);
    EXPECT_EQ(caret->ListIndex(), 1);
    EXPECT_EQ(caret->Bitmap()->Width(), 3);
    Focus(edit);
    EXPECT_EQ(GetCaretInfo().Rect.Height(), 6);
    Focus(form);

    // A list that goes away is let go; the bitmap stays.
    delete list;
    EXPECT_EQ(caret->ImageList(), nullptr);
    // Item 0 had images 4 pixels wide. The width stays 3, so with the list gone a new index loads
    // nothing and the last picture is kept.
    caret->SetWord(3, 0);
    EXPECT_EQ(caret->Bitmap()->Width(), 3);
}

TEST_F(EditTest, HoldingTheButtonPastTheEndScrollsOnEitherTimer) {
    edit->SetWidth(60);
    for (bool global : {false, true}) {
        edit->SetUseGlobalTimer(global);
        edit->pSetText("abcdefghijklmnopqrstuvwxyz");
        Focus(edit);
        Key(VK_HOME);
        app.MouseDown(edit->Handle(), {5, 10});
        // The pointer is left 20 pixels beyond the right edge and does not move again. Any growth
        // of the selection after this point must therefore come from a timer, which the clock
        // advance below lets run.
        app.MouseMove(edit->Handle(), {edit->Width() + 20, 10});
        const Integer before = edit->SelLength();
        app.Advance(1000);
        app.RunUntilIdle();
        EXPECT_GT(edit->SelLength(), before) << global;
        EXPECT_GT(edit->ScrollOffset(), 0) << global;
        app.MouseUp(edit->Handle(), {edit->Width() + 20, 10});
        app.Advance(1000);  // no double click next time
        app.RunUntilIdle();
    }
}

TEST_F(EditTest, RightJustifiedTextAndTheSelectionColours) {
    edit->SetAlignment(taRightJustify);
    edit->pSetText("ab");
    app.RunUntilIdle();
    // The text's last dark pixel is near the text rectangle's right edge.
    int lastDark = -1;
    for (int x = 0; x < edit->ClientWidth(); ++x)
        for (int y = 0; y < edit->ClientHeight(); ++y)
            if (Rgb(edit, x, y) == 0x000000) lastDark = x;
    EXPECT_GE(lastDark, edit->TextRect().Right - 4);
    EXPECT_LT(lastDark, edit->TextRect().Right);

    edit->SetAlignment(taLeftJustify);
    edit->pSetText("WWWW");
    Focus(edit);
    Select(1, 4);
    edit->Invalidate();
    // Looks at one column just inside the second W while the whole text is selected. It has to
    // cross both the highlight background and the white strokes of the letter.
    const int x = XOf(edit, 2);
    int highlight = 0, text = 0;
    for (int y = edit->TextRect().Top; y < edit->TextRect().Bottom; ++y) {
        const auto c = Rgb(edit, x + 1, y);
        highlight += c == 0x0A246A;
        text += c == 0xFFFFFF;
    }
    EXPECT_GT(highlight, 0);
    EXPECT_GT(text, 0);
}

TEST_F(EditTest, AutoSizeAndCustomButtons) {
    // A font whose row is 13 pixels high.
    for (int size = 6; size < 14; ++size) {
        // The size that gives a 13 pixel row depends on the font, so it is searched for. The
        // assertion after the loop ends the test if none fits, as the heights and widths below are
        // tied to it.
        edit->Font()->SetSize(size);
        if (edit->RowHeight("Qp") == 13) break;
    }
    ASSERT_EQ(edit->RowHeight("Qp"), 13);
    edit->SetHeight(40);
    edit->SetAutoSize(true);
    // The height of 40 is replaced by 21, which is the 13 pixel row and 8 pixels more.
    EXPECT_EQ(edit->Height(), 21);

    Integer clicked = -1;
    TObject* clickedButton = nullptr;
    edit->OnBtnClick = [&](TObject* Sender, TObject* Btn, Integer Index) {
        EXPECT_EQ(Sender, edit);
        clickedButton = Btn;
        clicked = Index;
    };
    edit->CustomButtons()->Add();
    edit->CustomButtons()->Add();
    app.RunUntilIdle();
    edit->Perform(WM_SIZE, 0, 0);
    // The two buttons take 33 pixels off the right of the inner area, and the text ends one pixel
    // before what remains.
    EXPECT_EQ(edit->PaintRect().Right, edit->InnerRect().Right - 33);
    EXPECT_EQ(edit->TextRect().Right, edit->PaintRect().Right - 1);
    // A width of 20 leaves no room for text beside the buttons; the font change makes the edit
    // work out its size again and widen itself to 62.
    edit->SetWidth(20);
    edit->Perform(CM_FONTCHANGED);
    EXPECT_EQ(edit->Width(), 62);
    TZEVSpeedButton* second = edit->CustomButtons()->GetItem(1)->Btn();
    app.Click(second);
    app.RunUntilIdle();
    // The index counts from 0, so the second button reports 1. Starting from -1 makes a handler
    // that was never called show up.
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(clickedButton, second);
}

TEST_F(EditTest, CustomButtonsFollowTheEditsVisualStyleSwitchWhenAskedTo) {
    TZEVCustomEdit* edits[] = {edit, Place<TZEVMaskEdit>(form, 10, 80, 150, 21)};
    for (TZEVCustomEdit* e : edits) {
        SCOPED_TRACE(e->ClassName());
        e->CustomButtons()->Add();
        e->CustomButtons()->Add();
        auto buttonsXP = [e] {
            std::vector<bool> xp;
            for (int i = 0; i < e->CustomButtons()->Count(); ++i) xp.push_back(e->CustomButtons()->GetItem(i)->CtlXP());
            return xp;
        };
        e->SetCtlXP(true);
        const std::vector<bool> before = buttonsXP();
        // Switching off and on again ends at the same value for the edit. Buttons that followed it
        // would both be true by now, whatever they had before.
        e->SetCtlXP(false);
        e->SetCtlXP(true);
        EXPECT_EQ(buttonsXP(), before) << "without the switch the buttons keep their own";

        EXPECT_FALSE(e->CustomButtonParentCtlXP());
        e->SetCustomButtonXP(true);
        EXPECT_EQ(buttonsXP(), (std::vector<bool>{true, true})) << "turning it on hands the edit's switch down";
        e->SetCtlXP(false);
        EXPECT_EQ(buttonsXP(), (std::vector<bool>{false, false})) << "a theme change of the edit reaches them";
        // Gives the two buttons different values, so that either of them following the edit after
        // the option is turned off would show.
        e->CustomButtons()->GetItem(0)->SetCtlXP(true);
        e->SetCustomButtonXP(false);
        e->SetCtlXP(true);
        e->SetCtlXP(false);
        EXPECT_EQ(buttonsXP(), (std::vector<bool>{true, false})) << "turned off, the buttons are left alone";
    }
}

TEST_F(EditTest, TheBoundLabelFollowsTheEdit) {
    auto* labeled = Place<TZEVLabeledEdit>(form, 100, 150, 120, 21);
    labeled->EditLabel()->SetCaption("Адрес");
    labeled->SetLabelPosition(lpLeft);
    app.RunUntilIdle();
    // The label's right edge keeps 3 pixels from the edit: 100 - 3 = 97 here, and 130 - 3 = 127
    // after the move.
    EXPECT_EQ(labeled->EditLabel()->Left() + labeled->EditLabel()->Width(), 97);
    labeled->SetBounds(130, 160, 120, 21);
    EXPECT_EQ(labeled->EditLabel()->Left() + labeled->EditLabel()->Width(), 127);
    EXPECT_EQ(labeled->EditLabel()->Top(), 160);
    labeled->SetEnabled(false);
    EXPECT_FALSE(labeled->EditLabel()->Enabled());
    labeled->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(labeled->EditLabel()->BiDiMode(), bdRightToLeft);
}

TEST_F(EditTest, EnterWithTabOnEnterMovesTheFocusToTheNextTabStop) {
    auto* next = MakeEdit(10, 50, 150);
    edit->SetTabOnEnter(true);
    Focus(edit);
    Key(VK_RETURN);
    EXPECT_TRUE(next->Focused());
    // Without the switch Enter stays in the edit.
    Key(VK_RETURN);
    EXPECT_TRUE(next->Focused());
}

TEST_F(EditTest, WindowTextMessagesLeaveTheTextAndRefreshTheEdit) {
    edit->pSetText("abc");
    changes = 0;
    // The message does not replace the text, but it still counts as a change and fires OnChange
    // once.
    edit->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("xyz"));
    EXPECT_EQ(edit->GetText(), "abc");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->Perform(WM_GETTEXTLENGTH, 0, 0), 3);
}

TEST_F(EditTest, WithAThemeTheBorderIsTheThemesEditPart) {
    std::vector<TThemeDraw> log;
    // The theme writes into this local list, so it has to be removed before the test returns.
    InstallRecordingTheme(&log);
    auto* themed = MakeEdit(10, 50, 150);
    themed->pSetText("abc");
    app.RunUntilIdle();
    // Part 1 is the edit's border and text area; its states are 1 for normal, 6 for read-only and
    // 4 for disabled.
    const struct { bool Enabled; bool ReadOnly; int State; } cases[] = {{true, false, 1}, {true, true, 6}, {false, false, 4}};
    for (const auto& c : cases) {
        themed->SetEnabled(c.Enabled);
        themed->SetReadOnly(c.ReadOnly);
        // Cleared after both setters, so that only the drawing caused by the repaint below is
        // judged.
        log.clear();
        themed->Repaint();
        app.RunUntilIdle();
        bool found = false;
        for (const TThemeDraw& d : log)
            if (d.Part == 1) {
                found = true;
                EXPECT_EQ(d.State, c.State);
            }
        EXPECT_TRUE(found) << c.State;
    }
    RemoveRecordingTheme();
}

}  // namespace
