// The library's list box as a user works it: item painting (selection, disabled look,
// grid lines, focus marks), deleting and editing items from the keyboard, sideways
// scrolling of long texts, the drawing style and item heights, the selection event
// and the bound label. Input goes through the headless driver.
#include <gtest/gtest.h>

#include <vector>

#include "controls/ZEVExtListBox.h"
#include "controls/ZEVLabel.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/Hints.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Windows.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/PictureBackground.h"
#include "tests/support/Snapshots.h"

namespace {

// Fixture for the list box tests: one shown form for each test, with helpers that place a list on
// it, press keys and read items and pixels back.
class ExtListBox : public ControlsTest {
protected:
    TForm* form = nullptr;

    // Derived fixtures that override this must call it first, since List() places its controls on
    // the form made here.
    void SetUp() override { form = ShownForm(560, 300); }

    // Places a T on the form, adds the lines in order and lets the pending messages run, so that
    // the list has settled before a test measures it. T lets a test ask for a derived list, as the
    // bound label test does; no lines give an empty list.
    template <class T = TZEVExtListBox>
    T* List(int Left, int Top, int Width, int Height, std::initializer_list<const char*> Lines) {
        auto* list = Place<T>(form, Left, Top, Width, Height);
        for (const char* line : Lines) list->Items()->Add(line);
        app.RunUntilIdle();
        return list;
    }
    // No control is named, so the key goes to whatever has the focus; a test must focus its list
    // first. The modifier is held down around the press and let go afterwards, and 0 means none.
    void Key(Word VirtKey, Word Modifier = 0) {
        if (Modifier != 0) app.KeyDown(Modifier);
        app.KeyPress(VirtKey);
        if (Modifier != 0) app.KeyUp(Modifier);
        app.RunUntilIdle();
    }
    // Copies the items out in order, so that one expectation compares both the texts and their
    // number.
    static std::vector<String> Lines(TZEVCustomListBox* List) {
        std::vector<String> out;
        for (int i = 0; i < List->Items()->Count(); ++i) out.push_back(List->Items()->Strings(i));
        return out;
    }
    // Whether any pixel of R (client coordinates) has the colour.
    bool Shows(TWinControl* C, const TRect& R, std::uint32_t Rgb) {
        // The parameter Rgb hides the fixture's method of that name, hence the this-> below. Right
        // and Bottom are exclusive, so an empty rectangle shows no colour.
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                if (this->Rgb(C, x, y) == Rgb) return true;
        return false;
    }
};

// Written as red, green, blue, the order in which Rgb() answers. TColor literals run the other
// way, blue first.
constexpr std::uint32_t Highlight = 0x0A246A, White = 0xFFFFFF, Silver = 0xC0C0C0, Grey = 0x808080;

// ---- painting ----

TEST_F(ExtListBox, PaintsSelectionGridLinesDisabledLookAndFocusMarks) {
    // Five lists on one form, each set up for one look, so that the snapshot at the end holds them
    // all.
    auto* plain = List(10, 10, 120, 100, {"Один", "Два", "Три"});
    plain->SetItemIndex(1);
    auto* grid = List(140, 10, 120, 100, {"Один", "Два", "Три"});
    grid->SetHorzGridLine(true);
    auto* disabled = List(270, 10, 120, 100, {"Один", "Два", "Три"});
    disabled->SetDisabledColor(static_cast<TColor>(0xC0E0E0));  // BGR: a pale yellow
    disabled->SetItemIndex(0);
    // Item 0 is selected before the list is disabled, so there is a selection that the disabled
    // painting has to hide.
    disabled->SetEnabled(false);
    auto* beveled = List(400, 10, 120, 100, {"Один", "Два", "Три"});
    beveled->SetBeveledFocus(true);
    beveled->SetItemIndex(0);
    auto* dotted = List(10, 120, 120, 100, {"Один", "Два", "Три"});
    dotted->SetItemIndex(2);
    app.RunUntilIdle();

    // The selected item on the selection colour, its text in the selection text colour.
    const TRect sel = plain->ItemRect(1);
    EXPECT_EQ(Rgb(plain, sel.Right - 3, sel.Top + 2), Highlight);
    // Where the glyph pixels fall depends on the font, so the text colour is looked for in the
    // whole item and not at one point.
    EXPECT_TRUE(Shows(plain, sel, White));
    EXPECT_EQ(Rgb(plain, 60, plain->ItemRect(0).Top + 2), White);  // the others on the window colour

    // A grid line along each item's last row.
    for (int i = 0; i < 3; ++i) {
        const TRect r = grid->ItemRect(i);
        EXPECT_EQ(Rgb(grid, 5, r.Bottom - 1), Silver) << i;
        EXPECT_EQ(Rgb(grid, r.Right - 5, r.Bottom - 1), Silver) << i;
        // The row just above must differ, which keeps the line one pixel thick.
        EXPECT_NE(Rgb(grid, r.Right - 5, r.Bottom - 2), Silver) << i;
    }

    // Disabled: every item on the disabled colour, no selection, no focus mark.
    for (int i = 0; i < 3; ++i) {
        const TRect r = disabled->ItemRect(i);
        // The corners are where a focus mark or an edge would show. The colour set as 0xC0E0E0 has
        // blue C0, green E0 and red E0, so it reads back as 0xE0E0C0.
        for (TPoint p : {r.TopLeft(), TPoint{r.Right - 1, r.Top}, TPoint{r.Left, r.Bottom - 1}, TPoint{80, r.Top + 1}})
            EXPECT_EQ(Rgb(disabled, p.X, p.Y), 0xE0E0C0u) << i << ": " << p.X << "," << p.Y;
        EXPECT_FALSE(Shows(disabled, r, Highlight)) << i;
    }

    // The bevelled focus mark: shadow at the top and left, light at the right and bottom.
    app.Focus(beveled);
    app.RunUntilIdle();
    const TRect f = beveled->ItemRect(0);
    // Each probe sits 6 pixels along its edge, clear of the corners where shadow and light meet.
    EXPECT_EQ(Rgb(beveled, f.Left, f.Top + 6), Grey);
    EXPECT_EQ(Rgb(beveled, f.Left + 6, f.Top), Grey);
    EXPECT_EQ(Rgb(beveled, f.Right - 1, f.Top + 6), White);
    EXPECT_EQ(Rgb(beveled, f.Left + 6, f.Bottom - 1), White);
    EXPECT_TRUE(app.SaveToPNG(beveled, SnapshotPath("ext-list-box-bevelled-focus.png")));

    // The plain focus mark is dotted: along the top, every other pixel is changed.
    app.Focus(dotted);
    app.RunUntilIdle();
    const TRect d = dotted->ItemRect(2);
    // Two neighbours are read because the dots may start on an odd or an even column: one of the
    // pair is changed and the other keeps the selection colour.
    const std::uint32_t a = Rgb(dotted, 40, d.Top), b = Rgb(dotted, 41, d.Top);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == Highlight || b == Highlight);
    EXPECT_EQ(Rgb(dotted, 40, d.Top + 2), Highlight);  // inside the mark, the selection

    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("ext-list-boxes.png")));
}

// ---- deleting ----

struct DeleteCase {
    // One row of the table: the items at the start, the index selected before Delete is pressed,
    // then the items and the index expected afterwards. An index of -1 means no selection.
    std::vector<const char*> items;
    int selected;
    std::vector<String> left;
    int selectedAfter;
};
class ExtListBoxDelete : public ExtListBox, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ExtListBoxDelete, DeleteKeepsASelectionWhileItemsRemain) {
    const DeleteCase& c = GetParam();
    auto* list = Place<TZEVExtListBox>(form, 10, 10, 120, 100);
    // The items are added by hand because List() takes an initializer list, while the case holds a
    // vector.
    for (const char* s : c.items) list->Items()->Add(s);
    // The Delete key needs this option; KeysWithoutTheirOptionDoNothing checks the list without
    // it.
    list->SetEditOptions({lboAllowDelete});
    list->SetItemIndex(c.selected);
    app.Focus(list);
    Key(VK_DELETE);
    EXPECT_EQ(Lines(list), c.left);
    // The index stays unless it now lies past the end: removing 1 of three items keeps 1, while
    // removing 2 leaves two items and gives 1.
    EXPECT_EQ(list->ItemIndex(), c.selectedAfter);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtListBoxDelete,
    ::testing::Values(DeleteCase{{"a", "b", "c"}, 2, {"a", "b"}, 1},    // the last: the new last is selected
                      DeleteCase{{"a", "b", "c"}, 1, {"a", "c"}, 1},    // the one that moved up
                      DeleteCase{{"a"}, 0, {}, -1},                     // the only one: nothing
                      DeleteCase{{"a", "b"}, -1, {"a", "b"}, -1}));      // nothing selected: nothing goes

TEST_F(ExtListBox, DeleteInAMultiSelectListTakesEverySelectedItem) {
    auto* list = List(10, 10, 120, 100, {"a", "b", "c", "d", "e"});
    list->SetMultiSelect(true);
    // The selected indices lie apart on purpose. Removing one item shifts those after it, so
    // deleting 0, 2, 4 from the front by their old numbers would take the wrong items.
    for (int i : {0, 2, 4}) list->SetSelected(i, true);
    // Called directly and with no edit options set: the option governs the key, not this method.
    list->DeleteSelected();
    EXPECT_EQ(Lines(list), (std::vector<String>{"b", "d"}));
}

// ---- in-place editing ----

class ExtListBoxEditing : public ExtListBox {
protected:
    // Three items with b selected and the focus on the list, so a test can start with a key press.
    // A test that deletes the list sets this to null.
    TZEVExtListBox* list = nullptr;
    TButton* other = nullptr;
    // The indices passed to OnEditChange, in order. A cancelled edit adds nothing, which is how
    // the tests tell a commit from a mere closing.
    std::vector<int> changes;
    // Counts the editors closed, whether the text was kept or dropped.
    int hides = 0;

    void SetUp() override {
        ExtListBox::SetUp();
        list = List(10, 10, 150, 120, {"a", "b", "c"});
        list->SetEditOptions({lboAllowInsert, lboAllowEdit});
        list->OnEditChange = [this](TObject*, int Index) { changes.push_back(Index); };
        list->OnEditHide = [this](TObject*) { ++hides; };
        other = Place<TButton>(form, 200, 10, 75, 25);
        list->SetItemIndex(1);
        app.Focus(list);
        app.RunUntilIdle();
    }
    // The text goes to the focused window, which is the editor once one is open.
    void Type(const String& S) {
        app.TypeText(S);
        app.RunUntilIdle();
    }
};

TEST_F(ExtListBoxEditing, InsertOpensAnEditorOnANewLineThatEscapeTakesAway) {
    // The empty line goes into the list before anything is typed: b moves from 1 to 2 and the new
    // line takes index 1.
    Key(VK_INSERT);
    ASSERT_NE(list->Editor(), nullptr);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "", "b", "c"}));  // before the selected item
    EXPECT_EQ(list->EditIndex(), 1);
    EXPECT_TRUE(list->Editor()->Focused());
    const TRect r = list->ItemRect(1);
    EXPECT_EQ(list->Editor()->Top(), r.Top - 1);
    Type("xyz");
    Key(VK_ESCAPE);
    EXPECT_EQ(list->Editor(), nullptr);
    // Escape drops the typed text and the inserted line together, so index 1 is b again.
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c"}));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_TRUE(list->Focused());
    // A cancelled edit raises OnEditHide alone, without OnEditChange.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(hides, 1);
}

TEST_F(ExtListBoxEditing, EnterKeepsTheNewLineWithTheTypedText) {
    Key(VK_INSERT);
    Type("Новый");
    Key(VK_RETURN);
    EXPECT_EQ(list->Editor(), nullptr);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "Новый", "b", "c"}));
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(list->ItemIndex(), 1);

    // With Ctrl the new line goes after the selected item.
    Key(VK_INSERT, VK_CONTROL);
    ASSERT_NE(list->Editor(), nullptr);
    // The first new line was left selected at 1, so the next one goes to 1 + 1 = 2 and b moves on
    // to 3.
    EXPECT_EQ(list->EditIndex(), 2);
    Type("после");
    Key(VK_RETURN);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "Новый", "после", "b", "c"}));
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    app.RunUntilIdle();  // the closed editors go
}

TEST_F(ExtListBoxEditing, F2WithoutASelectionAddsTheTextAsANewItem) {
    list->SetItemIndex(-1);
    Key(VK_F2);
    ASSERT_NE(list->Editor(), nullptr);
    // An index of -1 does not mean that no editor is open: here it marks an item not yet in the
    // list. Ask Editor() to learn whether editing is going on.
    EXPECT_EQ(list->EditIndex(), -1);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c"}));  // nothing added yet
    // Shown where the new item will be.
    EXPECT_EQ(list->Editor()->Top(), list->ItemRect(3).Top - 1);
    EXPECT_EQ(list->Editor()->Width(), list->ClientWidth());
    Type("d");
    Key(VK_RETURN);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c", "d"}));
    EXPECT_EQ(changes.size(), 1u);

    // A sorted list takes the text into its order.
    list->SetSorted(true);
    // The commit above may have left a selection, and F2 would then edit that item instead of
    // adding one.
    list->SetItemIndex(-1);
    Key(VK_F2);
    Type("bb");
    Key(VK_RETURN);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "bb", "c", "d"}));
    // The text lands between b at 1 and c, so the event and the selection both carry 2, its sorted
    // place, and not 4, the end of the list.
    EXPECT_EQ(changes.back(), 2);
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(ExtListBoxEditing, F2EditsTheSelectedItemInPlace) {
    Key(VK_F2);
    ASSERT_NE(list->Editor(), nullptr);
    EXPECT_EQ(list->Editor()->Text(), "b");
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c"}));
    // End puts the caret behind the b whatever was selected when the editor opened, so typing
    // appends and b becomes b2.
    Key(VK_END);
    Type("2");
    Key(VK_RETURN);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b2", "c"}));
    EXPECT_EQ(changes, (std::vector<int>{1}));
}

TEST_F(ExtListBoxEditing, LosingTheFocusCancelsWithoutCommitting) {
    Key(VK_F2);
    ASSERT_NE(list->Editor(), nullptr);
    Type("lost");
    // Clicking the button moves the focus out of the editor, which then closes as it does for
    // Escape.
    app.Click(other);
    app.RunUntilIdle();
    EXPECT_EQ(list->Editor(), nullptr);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c"}));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(hides, 1);
}

TEST_F(ExtListBoxEditing, AListFreedWhileEditingTakesItsEditorsAlong) {
    Key(VK_F2);
    Key(VK_ESCAPE);  // one editor opened and closed first
    // Opens an editor by index without a key press, so the list is deleted with one editor open
    // and another closed earlier.
    list->DisplayEditor(0);
    ASSERT_NE(list->Editor(), nullptr);
    delete list;
    list = nullptr;
    // Whatever is still queued for the editors is handled after the list has gone, and must not
    // need it.
    app.RunUntilIdle();
    EXPECT_TRUE(other->CanFocus());
}

TEST_F(ExtListBoxEditing, InsertingIntoAFullListKeepsTheEditorOpen) {
    // The height of 116 is chosen so that seven items fit and an eighth does not. If item heights
    // change, the two WS_VSCROLL checks below fail first and show that the setup no longer holds.
    auto* full = List(10, 150, 150, 116, {"1", "2", "3", "4", "5", "6", "7"});
    full->SetEditOptions({lboAllowInsert});
    full->SetLargeTextOptions(lbltHorzScrollBar);
    std::vector<int> told;  // the index changed, then -1 for the editor hidden
    full->OnEditChange = [&](TObject*, int Index) { told.push_back(Index); };
    full->OnEditHide = [&](TObject*) { told.push_back(-1); };
    app.RunUntilIdle();
    ASSERT_FALSE(GetWindowLong(full->Handle(), GWL_STYLE) & WS_VSCROLL);
    app.Focus(full);
    Key(VK_INSERT);  // the new line brings the scroll bar, and a narrower list
    ASSERT_TRUE(GetWindowLong(full->Handle(), GWL_STYLE) & WS_VSCROLL);
    ASSERT_NE(full->Editor(), nullptr);
    // Nothing is selected, so the new line goes to the end: index 7, the old count.
    EXPECT_EQ(full->EditIndex(), 7);
    Type("8: a text wider than the list");
    Key(VK_RETURN);  // and the text brings the horizontal one
    ASSERT_TRUE(GetWindowLong(full->Handle(), GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(full->Items()->Strings(7), "8: a text wider than the list");
    // Exactly one event of each kind: the scroll bars that appeared on the way must not close the
    // editor early or announce a second hiding.
    EXPECT_EQ(told, (std::vector<int>{7, -1}));  // told of the change before the editor goes
    EXPECT_EQ(full->Editor(), nullptr);
    EXPECT_EQ(full->EditIndex(), -1);
    EXPECT_EQ(full->ItemIndex(), 7);
}

TEST_F(ExtListBoxEditing, KeysWithoutTheirOptionDoNothing) {
    // The list is focused and b is selected, so each of these keys would have something to act on
    // if its option were set.
    list->SetEditOptions({});
    for (Word key : {Word(VK_INSERT), Word(VK_F2), Word(VK_DELETE)}) Key(key);
    EXPECT_EQ(list->Editor(), nullptr);
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c"}));
}

// ---- long texts ----

int TextWidthIn(TZEVCustomListBox* List, const String& S) {
    // Measures on a canvas apart from the list, so the expected width does not come from the
    // list's own figures. A single pixel is enough, as nothing is drawn.
    TBitmap b;
    b.SetSize(1, 1);
    b.Canvas()->Font()->Assign(List->Font());
    return b.Canvas()->TextWidth(S);
}

SCROLLINFO HorzBar(TZEVCustomListBox* List) {
    SCROLLINFO si;
    // Asks for the range, the page and the position in one call; the tests read nMax and nPos.
    si.fMask = SIF_ALL;
    GetScrollInfo(List->Handle(), SB_HORZ, &si);
    return si;
}

TEST_F(ExtListBox, HorizontalScrollBarCoversTheWidestItemAndShrinksWhenItGoes) {
    // Both texts are wider than the list of 100 pixels, so when the widest goes the range has to
    // shrink to the second and not vanish.
    const String widest = "Самая длинная строка списка, шире его самого", wide = "Строка пошире самого списка";
    auto* list = List(10, 10, 100, 120, {"short"});
    list->SetLargeTextOptions(lbltHorzScrollBar);
    list->Items()->Add(widest);
    list->Items()->Add(wide);
    app.RunUntilIdle();
    ASSERT_TRUE(GetWindowLong(list->Handle(), GWL_STYLE) & WS_HSCROLL);
    // The measured width (the text and two pixels of margin) + 4.
    EXPECT_EQ(list->LargestExtent(), TextWidthIn(list, widest) + 2 + 4);
    // The range runs from 0 to nMax inclusive, so nMax is one less than the extent: an extent of
    // 300 gives 299.
    EXPECT_EQ(HorzBar(list).nMax + 1, list->LargestExtent());

    // Scrolled sideways first, so that the return to position 0 after the deletion can be seen.
    SendMessage(list->Handle(), WM_HSCROLL, SB_PAGERIGHT, 0);
    app.RunUntilIdle();
    EXPECT_GT(HorzBar(list).nPos, 0);
    list->SetItemIndex(1);
    list->DeleteSelected();
    app.RunUntilIdle();
    EXPECT_EQ(HorzBar(list).nPos, 0);
    EXPECT_EQ(list->LargestExtent(), TextWidthIn(list, wide) + 2 + 4);
    EXPECT_EQ(HorzBar(list).nMax + 1, list->LargestExtent());

    // A narrower item going leaves the range alone; all going leaves nothing to scroll.
    list->Items()->Delete(0);
    // Checked without running the messages first: the extent must be right as soon as the item is
    // gone.
    EXPECT_EQ(list->LargestExtent(), TextWidthIn(list, wide) + 2 + 4);
    list->Items()->Clear();
    app.RunUntilIdle();
    EXPECT_EQ(list->LargestExtent(), 0);
    EXPECT_FALSE(GetWindowLong(list->Handle(), GWL_STYLE) & WS_HSCROLL);

    // Wrapping and the treatments for long texts exclude each other, and the one set last wins:
    // each setter resets the other property.
    list->SetMultiLine(true);
    EXPECT_EQ(list->LargeTextOptions(), lbltNone);
    list->SetLargeTextOptions(lbltEndEllipsis);
    EXPECT_FALSE(list->MultiLine());
}

// ---- drawing style and item heights ----

struct StyleCase {
    // The three switches and the style they should give. Virtual mode outranks the other two, and
    // either of those alone is enough for variable heights.
    bool virtualMode, autoHeight, measureEvent;
    TListBoxStyle style;
};
class ExtListBoxStyle : public ExtListBox, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(ExtListBoxStyle, TheStyleFollowsVirtualModeAndMeasuring) {
    const StyleCase& c = GetParam();
    auto* list = List(10, 10, 120, 100, {});
    // Virtual mode is set first, so in the last case the two later setters must leave the virtual
    // style alone.
    list->SetVirtualMode(c.virtualMode);
    list->SetItemAutoHeight(c.autoHeight);
    list->SetMeasureItemEvent(c.measureEvent);
    EXPECT_EQ(list->Style(), c.style);
}
INSTANTIATE_TEST_SUITE_P(Cases, ExtListBoxStyle,
                         ::testing::Values(StyleCase{false, false, false, lbOwnerDrawFixed},
                                           StyleCase{false, true, false, lbOwnerDrawVariable},
                                           StyleCase{false, false, true, lbOwnerDrawVariable},
                                           StyleCase{true, true, true, lbVirtualOwnerDraw}));

TEST_F(ExtListBox, VirtualModeOffWithMeasuringLeavesVariableHeights) {
    auto* list = List(10, 10, 120, 100, {});
    // Set before virtual mode here, so the list has to remember it while the virtual style is in
    // force; otherwise the heights would come back fixed.
    list->SetMeasureItemEvent(true);
    list->SetVirtualMode(true);
    EXPECT_EQ(list->Style(), lbVirtualOwnerDraw);
    list->SetVirtualMode(false);
    EXPECT_EQ(list->Style(), lbOwnerDrawVariable);
}

TEST_F(ExtListBox, WrappedItemsAreMeasuredAgainWhenTheListIsResized) {
    const String text = "Текст, который переносится на несколько строк, когда список узок";
    auto* list = List(10, 10, 260, 200, {"short", text.c_str(), "end"});
    list->SetMultiLine(true);
    list->SetItemAutoHeight(true);
    // Without the vertical bar the client width depends on the list's own width alone, so heights
    // compare cleanly between sizes.
    list->SetVerticalScrollBar(false);
    app.RunUntilIdle();
    // Asks the window itself, so this is the height the list box works with.
    auto heightOf = [&](int i) { return static_cast<int>(SendMessage(list->Handle(), LB_GETITEMHEIGHT, i, 0)); };
    auto checkAtLeastMeasured = [&] {
        for (int i = 0; i < 3; ++i) {
            // The rectangle goes in with the width to wrap at and comes back with Bottom at the
            // text's height. One more row is required of the item: a Bottom of 26 needs a height
            // of at least 27.
            TRect r{0, 0, list->ClientWidth(), 0};
            ZEVDrawTextCalc(list->Items()->Strings(i), list->Font3D(), r, list->Font(), true, false, 0, 0x50);
            EXPECT_GE(heightOf(i), r.Bottom + 1) << i << " at width " << list->ClientWidth();
        }
    };
    const int wide = heightOf(1);
    checkAtLeastMeasured();

    // Narrower, so the long text takes more lines; the height set at 260 would cut it off.
    list->SetWidth(90);
    app.RunUntilIdle();
    EXPECT_GT(heightOf(1), wide);
    checkAtLeastMeasured();
    EXPECT_EQ(heightOf(0), heightOf(2));  // one line each

    list->SetWidth(260);
    app.RunUntilIdle();
    // Back at the old width the height must be the old one exactly: items are measured afresh and
    // may shrink as well as grow.
    EXPECT_EQ(heightOf(1), wide);
}

// ---- selection event and bound label ----

TEST_F(ExtListBox, OnSelectFiresWhenTheUserChangesTheSelection) {
    auto* list = List(10, 10, 120, 100, {"a", "b", "c"});
    int selects = 0;
    list->OnSelect = [&](TObject* Sender) {
        EXPECT_EQ(Sender, list);
        ++selects;
    };
    // Nothing is selected yet, so this click is a change. It also gives the list the focus, which
    // the Down key below relies on.
    app.Click(list, Centre(list->ItemRect(1)));
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
    app.Click(list, Centre(list->ItemRect(1)));
    EXPECT_EQ(selects, 1);  // no change, no event
    Key(VK_DOWN);
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(ExtListBox, SyncedLabelOnTheLeftTakesTheListsHeightAndFollowsIt) {
    auto* list = List<TZEVLabeledExtListBox>(150, 40, 120, 90, {"a"});
    TZEVBoundLabel* label = list->EditLabel();
    ASSERT_NE(label, nullptr);
    // The label is a sibling of the list, not its child, so both have form coordinates and can be
    // compared directly.
    EXPECT_EQ(label->Parent(), form);
    list->SetLabelPosition(lpLeft);
    list->SetLabelSync(true);
    EXPECT_EQ(label->Height(), 90);
    EXPECT_EQ(label->Top(), 40);
    // The label's right edge plus the spacing meets the list's left edge.
    EXPECT_EQ(label->Left() + label->Width() + list->LabelSpacing(), 150);

    list->SetBounds(200, 70, 120, 110);
    EXPECT_EQ(label->Height(), 110);
    EXPECT_EQ(label->Top(), 70);
    // With the spacing of 3 the label's right edge now lies at 200 - 3 = 197.
    EXPECT_EQ(label->Left() + label->Width() + 3, 200);

    list->SetLabelPosition(lpAbove);
    // Above the list it is the width that is matched, not the height, and the label's bottom lies
    // at 70 - 3 = 67.
    EXPECT_EQ(label->Width(), 120);
    EXPECT_EQ(label->Top() + label->Height() + 3, 70);
}

// ---- looks that follow the surroundings ----

TEST_F(ExtListBox, TransparentListShowsThePictureUnderItsItems) {
    auto* picture = Place<PictureUnderChildren>(form, 0, 0, 300, 200);
    // The picture is the list's parent, so what it paints is what should show through.
    auto* list = Place<TZEVExtListBox>(picture, 10, 10, 120, 100);
    list->Items()->Add("a");
    list->Items()->Add("b");
    list->SetItemIndex(1);
    list->SetTransparent(true);
    app.RunUntilIdle();
    ASSERT_TRUE(list->BackBitmapCheck());
    constexpr std::uint32_t Teal = 0x008080;
    // Column 100 lies well to the right of the one-letter texts, so the probe meets the background
    // and not a glyph.
    EXPECT_EQ(Rgb(list, 100, list->ItemRect(0).Top + 2), Teal);
    EXPECT_EQ(Rgb(list, 100, list->ItemRect(1).Top + 2), Highlight);  // the selection stays opaque
    EXPECT_EQ(Rgb(list, 100, list->ClientHeight() - 3), Teal);         // below the last item too

    // With no items there is no item painting, so the picture has to come from the painting of the
    // list itself.
    list->Items()->Clear();
    app.RunUntilIdle();
    EXPECT_EQ(Rgb(list, 50, 10), Teal);
}

TEST_F(ExtListBox, HintShowsAnItemTextTooLongForTheList) {
    // One item that fits, one too long, and one too long but selected, so each reason for showing
    // or withholding the hint has its own item.
    auto* list = List(10, 10, 100, 100, {"short", "A text far too long for this narrow list", "selected but long, too"});
    list->SetLargeTextOptions(lbltShowHint);
    list->SetItemIndex(2);
    app.RunUntilIdle();
    // A hint counts as shown when its object exists and has a window handle; the object alone is
    // not enough.
    auto shown = [&] { return list->HintWindow() != nullptr && list->HintWindow()->HandleAllocated(); };
    app.MouseMove(list->Handle(), Centre(list->ItemRect(1)));
    ASSERT_TRUE(shown());
    TRect bounds;
    GetWindowRect(list->HintWindow()->Handle(), &bounds);
    // The window's bounds are in screen coordinates, so the item's corner is converted before the
    // two are compared.
    TPoint itemCorner = list->ClientToScreen(list->ItemRect(1).TopLeft());
    EXPECT_EQ(bounds.TopLeft(), itemCorner);
    EXPECT_GT(bounds.Width(), 100);

    app.MouseMove(list->Handle(), Centre(list->ItemRect(0)));  // fits: no hint
    EXPECT_FALSE(shown());
    app.MouseMove(list->Handle(), Centre(list->ItemRect(2)));  // the selected item: no hint
    EXPECT_FALSE(shown());
    // The hint must open again for an item that has already had one.
    app.MouseMove(list->Handle(), Centre(list->ItemRect(1)));
    EXPECT_TRUE(shown());
    app.MouseMove(form->Handle(), {400, 250});  // the mouse leaves
    EXPECT_FALSE(shown());
}

TEST_F(ExtListBox, WithAThemeTheBorderIsTheEditFrame) {
    std::vector<TThemeDraw> log;
    // Installed before the lists are made, so that they are created with the theme in place.
    InstallRecordingTheme(&log);
    auto* list = List(10, 10, 120, 100, {"a"});
    auto* other = Place<TZEVExtListBox>(form, 200, 10, 120, 100);
    app.RunUntilIdle();
    EXPECT_TRUE(GetWindowLong(list->Handle(), GWL_STYLE) & WS_BORDER);
    EXPECT_FALSE(GetWindowLong(list->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    // Clears the log, has the whole frame painted (a region of 1 stands for all of it) and returns
    // the state of the last edit frame drawn, or -1 if none was.
    auto frameState = [&] {
        log.clear();
        SendMessage(list->Handle(), WM_NCPAINT, 1, 0);
        int state = -1;
        for (const TThemeDraw& d : log)
            if (d.ClassList == "Edit" && d.Part == 1) state = d.State;
        return state;
    };
    app.Focus(other);
    EXPECT_EQ(frameState(), 1);
    app.Focus(list);
    EXPECT_EQ(frameState(), 5);
    app.MouseMove(list->Handle(), {20, 20});
    EXPECT_EQ(frameState(), 7);  // hot as well
    // The recorder holds the address of log, a local of this test, so it is removed before log
    // goes. The checks above are all EXPECT, so a failed one still gets here.
    RemoveRecordingTheme();
}

TEST_F(ExtListBox, FlatListLooksFlatUntilFocused) {
    auto* list = List(10, 10, 120, 100, {"a"});
    auto* other = Place<TZEVExtListBox>(form, 200, 10, 120, 100);
    list->SetFlat(true);
    app.Focus(other);
    app.RunUntilIdle();
    auto corner = [&] {
        app.Pixel(list->Handle(), 0, 0);
        // A window DC covers the frame as well, so (0, 0) is the corner of the border; a client DC
        // would start inside it.
        HDC dc = GetWindowDC(list->Handle());
        const COLORREF c = GetPixel(dc, 0, 0);
        ReleaseDC(list->Handle(), dc);
        return c;
    };
    EXPECT_EQ(corner(), RGB(0xFF, 0xFF, 0xFF));  // painted over in the list's colour
    app.Focus(list);
    app.RunUntilIdle();
    EXPECT_EQ(corner(), RGB(0x80, 0x80, 0x80));  // the sunken frame
}

TEST_F(ExtListBox, OnEditShowMayRefuseTheEditor) {
    auto* list = List(10, 10, 120, 100, {"a", "b"});
    list->SetEditOptions({lboAllowInsert});
    // Starts at -2 because -1 is an index the editor itself uses, for a new item; -2 therefore
    // means the event never came.
    int asked = -2;
    list->OnEditShow = [&](TObject*, int Index, bool& Cancel) {
        asked = Index;
        Cancel = true;
    };
    list->SetItemIndex(1);
    app.Focus(list);
    Key(VK_INSERT);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list->Editor(), nullptr);
    // Refusing must leave no trace in the list: the empty line that Insert opens the editor on is
    // not there.
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b"}));
}

TEST_F(ExtListBox, TheOldSubLabelIsReadIntoTheBoundLabelAndNeverWritten) {
    TZEVLabeledExtListBox list(nullptr);
    TMemoryStream in;
    {
        // Writes by hand the stream of a list whose label is stored under the property name
        // SubLabel. The writer has a block of its own, so it is done with the stream before
        // reading starts.
        TWriter w(&in);
        w.WriteSignature();
        w.WriteStr(list.ClassName());
        w.WriteStr("");
        w.WritePropName("SubLabel");
        w.WriteStr("TZEVBoundLabel");
        w.WriteStr("SubLabel");
        w.WritePropName("Tag");
        w.WriteInteger(7);
        // Two ends belong to the label and two to the list: the properties and the children of a
        // component each close with one.
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
    }
    in.SetPosition(0);
    in.ReadComponent(&list);
    // A Tag is 0 unless set, so 7 can only have come from the stream.
    EXPECT_EQ(list.EditLabel()->Tag(), 7);
    TMemoryStream out;
    out.WriteComponent(&list);
    // Built with an explicit length, as the stream is binary and a zero byte would end a plain C
    // string early.
    const std::string bytes(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
    EXPECT_EQ(bytes.find("SubLabel"), std::string::npos);
}

}  // namespace
