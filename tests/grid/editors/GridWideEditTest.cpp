// The Unicode edit and the grid's wide cell editor: characters beyond Windows-1251 reach
// the window whole, the text survives a new window, and a wide cell is edited and
// painted through the driver.
#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurUniEditors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/gfx/Drawing.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Painting.h"
#include "platform/win/UnicodeWindows.h"
#include "tests/grid/editors/GridEditFixture.h"

using WideEdit = GridEditFixture;

// Ж has a Windows-1251 byte, yet the key handler is still given 255 for it, as for Ω, while the
// real character reaches the text unchanged.
TEST_F(WideEdit, AWideCharacterReachesTheWindowWhileKeyPressSees255) {
    auto* edit = new TRuzUniEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 270, 120, 22);
    app.RunUntilIdle();
    ASSERT_TRUE(edit->HandleAllocated());
    EXPECT_TRUE(IsWindowUnicode(edit->Handle()));
    std::vector<int> pressed;
    // Key is a plain char, which may be signed; without the cast to Byte, 255 would be recorded as
    // -1.
    edit->OnKeyPress = [&](TObject*, char& Key) { pressed.push_back(static_cast<Byte>(Key)); };
    app.Focus(edit);
    app.TypeText(WideString(u"a\u03A9\u0416"));
    app.RunUntilIdle();
    EXPECT_EQ(edit->Text(), u"a\u03A9\u0416");
    EXPECT_EQ(pressed, (std::vector<int>{'a', 255, 255}));
    // A narrow caller reads the text converted, '?' where Windows-1251 has no letter.
    char Narrow[16] = {};
    edit->Perform(WM_GETTEXT, sizeof Narrow, reinterpret_cast<LPARAM>(Narrow));
    EXPECT_EQ(String(Narrow), "a?Ж");
    // The window is destroyed and made anew, so the text has to be kept outside it in wide form;
    // kept as narrow text, Ω would come back as '?'.
    edit->RecreateWnd();
    edit->HandleNeeded();
    EXPECT_EQ(edit->Text(), u"a\u03A9\u0416");
    edit->SetText(WideString(u"\u03BB"));
    EXPECT_EQ(edit->Text(), u"\u03BB");
    // A finished input-method composition arrives as wide characters.
    app.Focus(edit);
    // The caret goes behind λ, at position 1, so that the composed characters are appended rather
    // than put in front.
    SendMessageW(edit->Handle(), EM_SETSEL, 1, 1);
    app.CommitComposition(WideString(u"\u6F22\u5B57"));
    app.RunUntilIdle();
    EXPECT_EQ(edit->Text(), u"\u03BB\u6F22\u5B57");
}

TEST_F(WideEdit, F2TypingAndEnterStoreTheWideCellWhichIsPainted) {
    Editing(true);
    editor = edUniEdit;
    grid->SetCells(1, 1, "");
    grid->Repaint();
    app.RunUntilIdle();
    // Counts the pixels in 28 columns near the cell's left edge that differ from a background
    // sample taken near the bottom right corner. The two-pixel margin keeps the cell's edges out
    // of the count, and the text must be too short to reach the sampled corner.
    auto InkIn = [&] {
        const TRect R = grid->CellRect(1, 1);
        HDC DC = GetDC(grid->Handle());
        const COLORREF Back = GetPixel(DC, R.Right - 3, R.Bottom - 3);
        int Ink = 0;
        for (int x = R.Left + 2; x < R.Left + 30; ++x)
            for (int y = R.Top + 2; y < R.Bottom - 2; ++y)
                if (GetPixel(DC, x, y) != Back) ++Ink;
        ReleaseDC(grid->Handle(), DC);
        return Ink;
    };
    EXPECT_EQ(InkIn(), 0);
    Open(1, 1);
    TGridUniEdit* edit = Editors()->UniEdit();
    ASSERT_TRUE(edit->Visible());
    ASSERT_TRUE(edit->Focused());
    app.TypeText(WideString(u"\u03A9\u03BB"));
    Key(VK_RETURN);
    EXPECT_FALSE(edit->Visible());
    // The narrow cell holds a mark, then each character as two bytes, high byte first: U+03A9
    // becomes 03 A9 and U+03BB becomes 03 BB.
    EXPECT_EQ(grid->Cells(1, 1), String("|\\") + "\x03\xA9\x03\xBB");
    EXPECT_EQ(grid->GetWideCells(1, 1), u"\u03A9\u03BB");
    grid->Repaint();
    app.RunUntilIdle();
    EXPECT_GT(InkIn(), 0);
}

TEST(WideCharStash, AWideCharacterWaitsInTheHighWordWhile255StandsIn) {
    struct Case {
        WPARAM Typed;
        int StepChanges;  // what the narrow step puts in (-1: leaves it)
        WPARAM Seen, Delivered;
    };
    const Case Cases[] = {
        {0x3A9, -1, (WPARAM{0x3A9} << 16) | 255, 0x3A9},  // kept aside and back
        {'a', -1, 'a', 'a'},                               // a narrow character as it is
        {0x3A9, 'x', (WPARAM{0x3A9} << 16) | 255, 'x'},    // the step's own choice wins
    };
    for (const Case& C : Cases) {
        TMessage M{WM_CHAR, C.Typed, 0, 0};
        StashWideChar(M);
        EXPECT_EQ(M.WParam, C.Seen);
        // Only the low word changes, as a char& handler would change it. Unstashing brings back
        // the character from the high word while the low word still reads 255; with 'x' there, 'x'
        // is delivered and the stash is dropped.
        if (C.StepChanges >= 0) M.WParam = (M.WParam & ~WPARAM{0xFFFF}) | WPARAM(C.StepChanges);
        UnstashWideChar(M);
        EXPECT_EQ(M.WParam, C.Delivered);
    }
    // The high word must be free before stashing, since it is where the character waits; an
    // occupied one is refused by an assertion.
    TMessage Used{WM_CHAR, (WPARAM{1} << 16) | 'a', 0, 0};
    EXPECT_THROW(StashWideChar(Used), EAssertionFailed);
    TMessage NotAChar{WM_KEYDOWN, 'A', 0, 0};
    EXPECT_THROW(UnstashWideChar(NotAChar), EAssertionFailed);
}

TEST_F(WideEdit, EscapeRestoresTheWideCellARefusalKeepsTheEditAndTabMovesOn) {
    Editing(true);
    editor = edUniEdit;
    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    grid->SetWideCells(1, 1, u"old \u03BB");
    Open(1, 1);
    TGridUniEdit* edit = Editors()->UniEdit();
    ASSERT_TRUE(edit->Visible());
    EXPECT_EQ(edit->Text(), u"old \u03BB");
    edit->SetText(WideString(u"\u03A9"));
    Key(VK_ESCAPE);
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(grid->GetWideCells(1, 1), u"old \u03BB");

    bool Refuse = true;
    grid->OnCellValidateWide = [&](TObject*, int, int, WideString&, bool& Valid) { Valid = !Refuse; };
    Open(1, 1);
    edit->SetText(WideString(u"\u03C0"));
    Key(VK_RETURN);
    EXPECT_TRUE(edit->Visible());
    EXPECT_EQ(edit->Text(), u"old \u03BB");
    EXPECT_EQ(grid->GetWideCells(1, 1), u"old \u03BB");

    Refuse = false;
    // The refusal put the cell's old text back into the edit, so π has to be entered again before
    // Tab can store it.
    edit->SetText(WideString(u"\u03C0"));
    Key(VK_TAB);
    EXPECT_EQ(grid->GetWideCells(1, 1), u"\u03C0");
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 1);
}
