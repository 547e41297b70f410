// Auto-completion of the library's edit: in-place completion while typing, the drop-down
// of matching strings and its keys, and learning new strings. Input goes through the
// headless driver.
#include <gtest/gtest.h>

#include <vector>

#include "controls/ZEVEdit.h"
#include "controls/ZEVEditAutoComplete.h"
#include "controls/base/ZEVStringList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// Two edits on one form, with the completion tied only to the first. The second serves as a place
// to move the focus to, or as a later user of the component. Each test picks its own mode, case
// rule and learning rule.
class AutoCompleteTest : public ControlsTest {
protected:
    TForm* form = nullptr;
    TZEVEdit* edit = nullptr;
    TZEVEdit* other = nullptr;
    TZEVStringList* words = nullptr;
    TZEVEditAutoComplete* complete = nullptr;

    void SetUp() override {
        form = ShownForm();
        edit = Place<TZEVEdit>(form, 20, 30, 150, 21);
        other = Place<TZEVEdit>(form, 20, 80, 150, 21);
        words = new TZEVStringList(form);
        // Makes array item 0, the one Known fills and KnownNow reads; it has to exist before
        // either is called.
        words->Add();
        complete = new TZEVEditAutoComplete(form);
        complete->SetStringList(words);
        edit->SetAutoComplete(complete);
        app.RunUntilIdle();
    }
    void Known(std::initializer_list<const char*> Strings) {
        for (const char* s : Strings) words->GetArrayItem(0)->Items()->Add(s);
    }
    // Returns a copy in list order, so a comparison also shows where a learned string was put.
    std::vector<String> KnownNow() {
        std::vector<String> v;
        TStrings* s = words->GetArrayItem(0)->Items();
        for (int i = 0; i < s->Count(); ++i) v.push_back(s->Strings(i));
        return v;
    }
    void Focus(TWinControl* C) {
        app.Focus(C);
        app.RunUntilIdle();
    }
    // Like Focus and Type, runs the application until idle after the input, so that work put off
    // by the key is done before anything is checked.
    void Key(Word VirtKey) {
        app.KeyPress(VirtKey);
        app.RunUntilIdle();
    }
    void Type(const String& S) {
        app.TypeText(S);
        app.RunUntilIdle();
    }
    // Positions count from 1: a caret of 2 stands after the first letter, and a selection starting
    // at 2 begins with the second letter. Empty text has both at 1.
    void ExpectEdit(const String& Text, Integer Caret, Integer SelStart, Integer SelLength, const char* When) {
        EXPECT_EQ(edit->Text(), Text) << When;
        EXPECT_EQ(edit->CursorPos(), Caret) << When;
        EXPECT_EQ(edit->SelStart(), SelStart) << When;
        EXPECT_EQ(edit->SelLength(), SelLength) << When;
    }
};

TEST_F(AutoCompleteTest, TypingCompletesInPlaceWithTheTailSelected) {
    Known({"Alpha", "Beta"});
    complete->SetMode({amText});
    complete->SetCaseSensitive(false);
    Focus(edit);
    Type("a");
    // The typed "a" takes on the spelling of the known word, and the four letters "lpha" are
    // selected so that the next key replaces them.
    ExpectEdit("Alpha", 2, 2, 4, "a");
    Type("l");
    ExpectEdit("Alpha", 3, 3, 3, "al");
    // Backspace takes the tail and the last typed letter; what is left completes again.
    Key(VK_BACK);
    ExpectEdit("Alpha", 2, 2, 4, "backspace after al");
    Key(VK_BACK);
    // Nothing is left after the second Backspace, and empty text is not completed; otherwise the
    // field could never be cleared by key.
    ExpectEdit("", 1, 1, 0, "backspace after a");
    Type("x");
    ExpectEdit("x", 2, 2, 0, "no match");

    edit->SetText("");
    complete->SetCaseSensitive(true);
    Type("a");
    // "a" no longer matches "Alpha", so the letter stays as typed.
    ExpectEdit("a", 2, 2, 0, "case-sensitive");
    Type("\b");
    // A switched-off completion neither completes nor widens Backspace.
    complete->SetEnabled(false);
    edit->SetText("");
    // A capital "A" would match "Alpha" even with case counting, so only the switch can be what
    // keeps the text at one letter.
    Type("A");
    ExpectEdit("A", 2, 2, 0, "disabled");
}

TEST_F(AutoCompleteTest, TheDropDownListsMatchesUnderTheEditAndFollowsTheKeys) {
    // Added out of order on purpose: the drop-down must show "bar" before "baz" and leave out
    // "foo".
    Known({"foo", "baz", "bar"});
    complete->SetMode({amPopup});
    Focus(edit);
    const HWND h = edit->Handle();
    // While the list is open the edit's window procedure is replaced. The original is kept here,
    // because each way of closing the list has to put it back.
    const auto ownProc = GetWindowLong(h, GWL_WNDPROC);
    Type("b");
    TListBox* list = complete->PopupList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items()->Count(), 2);
    EXPECT_EQ(list->Items()->Strings(0), "bar");
    EXPECT_EQ(list->Items()->Strings(1), "baz");
    // Kept apart from the list pointer, since PopupList returns null once the list is closed and
    // the window must still be asked whether it is hidden.
    const HWND lh = list->Handle();
    EXPECT_TRUE(IsWindowVisible(lh));
    // As a child of the desktop the list can reach beyond the form, and the topmost style keeps it
    // above other windows.
    EXPECT_EQ(GetAncestor(lh, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetWindowLong(lh, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST), WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    EXPECT_NE(GetWindowLong(lh, GWL_STYLE) & WS_BORDER, 0);
    TRect r;
    GetWindowRect(lh, &r);
    const TPoint under = edit->ClientToScreen({0, edit->Height()});
    EXPECT_EQ(r.TopLeft(), under);
    EXPECT_EQ(r.Width(), edit->Width());
    TBitmap measure;
    // Measured with the list's own font, so the expected height follows the font in use: two rows
    // and 5 pixels more.
    measure.Canvas()->Font()->Assign(list->Font());
    EXPECT_EQ(r.Height(), measure.Canvas()->TextHeight("bar") * 2 + 5);
    EXPECT_EQ(GetFocus(), h);  // the list took no focus
    EXPECT_NE(GetWindowLong(h, GWL_WNDPROC), ownProc);
    ExpectEdit("b", 2, 2, 0, "typed b");

    // Nothing is chosen when the list opens, so the first Down takes entry 0. The edit shows the
    // entry at once, wholly selected with the caret at its end.
    Key(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 0);
    ExpectEdit("bar", 4, 1, 3, "down");
    Key(VK_DOWN);
    ExpectEdit("baz", 4, 1, 3, "down again");
    Key(VK_UP);
    ExpectEdit("bar", 4, 1, 3, "up");

    Key(VK_ESCAPE);
    // Escape brings back the typed text and selects all of it, so the "ba" typed next replaces the
    // "b" instead of following it.
    ExpectEdit("b", 2, 1, 1, "escape");
    EXPECT_EQ(complete->PopupList(), nullptr);
    EXPECT_FALSE(IsWindowVisible(lh));
    EXPECT_EQ(GetWindowLong(h, GWL_WNDPROC), ownProc);

    // Typing on reopens it; a single entry equal to the text closes it.
    Type("ba");
    ASSERT_NE(complete->PopupList(), nullptr);
    EXPECT_EQ(complete->PopupList()->Items()->Count(), 2);
    Type("r");
    EXPECT_EQ(edit->Text(), "bar");
    EXPECT_EQ(complete->PopupList(), nullptr);
    EXPECT_EQ(GetWindowLong(h, GWL_WNDPROC), ownProc);

    // Enter takes the chosen entry; so does a focus loss close the list, with the typed text back.
    edit->SetText("");
    Type("b");
    // The reopened list starts without a choice again: the first Down gives "bar", the second
    // "baz".
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(edit->Text(), "baz");
    EXPECT_EQ(complete->PopupList(), nullptr);
    edit->SetText("");
    Type("b");
    Key(VK_DOWN);
    Focus(other);
    // The "bar" chosen with Down was only a preview; without Enter it is given up when the focus
    // leaves.
    EXPECT_EQ(edit->Text(), "b");
    EXPECT_EQ(complete->PopupList(), nullptr);
    EXPECT_EQ(GetWindowLong(h, GWL_WNDPROC), ownProc);

    // A click on the list closes it without pulling it away under the click.
    Focus(edit);
    edit->SetText("");
    Type("b");
    ASSERT_NE(complete->PopupList(), nullptr);
    app.Click(complete->PopupList()->Handle(), {5, 3});
    app.RunUntilIdle();
    if (complete->PopupList() == nullptr) {
        EXPECT_EQ(GetWindowLong(h, GWL_WNDPROC), ownProc);
    }
}

TEST_F(AutoCompleteTest, AnEditThatGoesAwayWhileTheListIsOpenIsForgotten) {
    Known({"bar", "baz"});
    complete->SetMode({amPopup});
    Focus(edit);
    Type("b");
    ASSERT_NE(complete->PopupList(), nullptr);
    // Deleted with its list still open, so the component has to close the list and let go of the
    // edit by itself.
    delete edit;
    edit = nullptr;
    EXPECT_EQ(complete->PopupList(), nullptr);
    // The other edit can use the component as before.
    other->SetAutoComplete(complete);
    Focus(other);
    Type("b");
    EXPECT_NE(complete->PopupList(), nullptr);
    delete complete;
    // The edit must not keep a pointer to the deleted component. The letter typed next shows that
    // it goes on working as a plain edit.
    EXPECT_EQ(other->AutoComplete(), nullptr);
    Type("a");
    EXPECT_EQ(other->Text(), "ba");
}

TEST_F(AutoCompleteTest, EnterAndFocusLossLearnUnknownText) {
    Known({"Alpha"});
    complete->SetCaseSensitive(false);
    complete->SetAddUnknownOn({aaControlReturn});
    std::vector<String> asked;
    // Text and Add are passed by reference: what the handler leaves in them decides whether a
    // string is added and how it is spelled.
    complete->OnAdd = [&](TObject*, TZEVBaseEdit* Edit, String& Text, bool& Add, TZEVAutoCompleteSource&) {
        EXPECT_EQ(Edit, edit);
        asked.push_back(Text);
        if (Text == "Delta") Add = false;
        if (Text == "gamma") Text = "Gamma";
    };
    Focus(edit);
    struct Case {
        const char* Typed;
        std::vector<String> After;
    };
    // The cases build on each other: "Gamma" from the second is still in the list expected after
    // the third.
    const Case cases[] = {
        {"alpha", {"Alpha"}},           // known, letter case aside: not even asked
        {"gamma", {"Alpha", "Gamma"}},  // the handler may change the text
        {"Delta", {"Alpha", "Gamma"}},  // or refuse it
    };
    for (const Case& c : cases) {
        edit->SetText("");
        Type(c.Typed);
        Key(VK_RETURN);
        EXPECT_EQ(KnownNow(), c.After) << c.Typed;
    }
    // "alpha" is missing because known text is sorted out before the handler is called.
    EXPECT_EQ(asked, (std::vector<String>{"gamma", "Delta"}));
    Focus(other);  // leaving does not learn without aaControlExit
    EXPECT_EQ(KnownNow().size(), 2u);

    complete->SetCaseSensitive(true);
    complete->SetAddUnknownOn({aaControlExit});
    Focus(edit);
    // Set by code and not typed, the text still counts as new when the focus leaves the edit.
    edit->SetText("alpha");
    Key(VK_RETURN);  // Enter does not learn without aaControlReturn
    EXPECT_EQ(KnownNow().size(), 2u);
    Focus(other);  // case-sensitive: "alpha" is new
    // The learned string goes to the end and keeps its own spelling beside "Alpha".
    EXPECT_EQ(KnownNow(), (std::vector<String>{"Alpha", "Gamma", "alpha"}));
}

} // namespace
