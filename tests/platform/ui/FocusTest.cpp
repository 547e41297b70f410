// Keyboard focus: tab order with the focus messages and the enter and exit events,
// skipped controls, key preview of a form, dialog characters.
#include "tests/platform/ui/ControlProbes.h"

using namespace probes;

namespace {
// Three focusable boxes on a form; the log holds focus messages and enter/exit events.
struct FocusFixture {
    TLog log;  // outlives the application: windows report to it while they go
    HeadlessApp app;
    TForm* form = ShownForm(app);
    std::vector<TBox*> boxes;

    FocusFixture() {
        for (int i = 0; i < 3; ++i) {
            std::string name = "B" + std::to_string(i);
            // The form is passed as both owner and parent, so the fixture has no deletes of its
            // own. The left edges are 10, 100 and 190, which leaves a gap of 10 between boxes 80
            // wide.
            auto* b = new TBox(form, form, name.c_str(), Bounds(10 + 90 * i, 10, 80, 40));
            b->SetTabStop(true);
            // The handler in place is copied into inner before the assignment replaces it, so each
            // message still gets its normal handling. The log entry is written first and so comes
            // ahead of whatever that handling logs.
            b->WindowProc = [b, inner = b->WindowProc, this](TMessage& m) {
                if (const char* n = MessageName(m.Msg)) log.push_back(b->Name() + "." + n);
                inner(m);
            };
            b->OnEnter = [this, b](TObject*) { log.push_back(b->Name() + ".OnEnter"); };
            b->OnExit = [this, b](TObject*) { log.push_back(b->Name() + ".OnExit"); };
            boxes.push_back(b);
        }
        app.RunUntilIdle();
    }
};
}  // namespace

TEST(Focus, TabMovesInTabOrderWithMessagesAndEvents) {
    FocusFixture f;
    f.boxes[2]->SetTabOrder(0);  // order: B2, B0, B1
    f.app.Focus(f.boxes[2]);
    // Focusing B2 has logged entries of its own; they are dropped so that only those of the Tab
    // are compared.
    f.log.clear();

    f.app.KeyPress(VK_TAB);
    // Both focus messages arrive before either event, and the old control's exit comes before the
    // new one's enter.
    EXPECT_EQ(f.log, (TLog{"B2.WM_KILLFOCUS", "B0.WM_SETFOCUS", "B2.OnExit", "B0.OnEnter"}));
    EXPECT_EQ(f.form->ActiveControl(), f.boxes[0]);
    EXPECT_TRUE(f.boxes[0]->Focused());

    f.log.clear();
    // Shift has to be held down around the Tab to reverse it: in the order B2, B0, B1 the step
    // back from B0 is B2.
    f.app.KeyDown(VK_SHIFT);
    f.app.KeyPress(VK_TAB);
    f.app.KeyUp(VK_SHIFT);
    EXPECT_EQ(f.log, (TLog{"B0.WM_KILLFOCUS", "B2.WM_SETFOCUS", "B0.OnExit", "B2.OnEnter"}));
}

TEST(Focus, TabSkipsHiddenDisabledAndNonStopControlsAndWrapsAround) {
    struct Case {
        const char* what;
        std::function<void(TBox*)> change;
    };
    // Each case takes B1 out of the tab order in its own way, so Tab goes from B0 to B2 and the
    // next Tab wraps to B0. The change is not undone, hence a new fixture for each case.
    for (const Case& c : {Case{"hidden", [](TBox* b) { b->SetVisible(false); }},
                          Case{"disabled", [](TBox* b) { b->SetEnabled(false); }},
                          Case{"no tab stop", [](TBox* b) { b->SetTabStop(false); }}}) {
        FocusFixture f;
        c.change(f.boxes[1]);
        f.app.Focus(f.boxes[0]);
        f.app.KeyPress(VK_TAB);
        EXPECT_TRUE(f.boxes[2]->Focused()) << c.what;
        f.app.KeyPress(VK_TAB);
        EXPECT_TRUE(f.boxes[0]->Focused()) << c.what;
    }
}

TEST(Focus, EnterAndExitRunAlongTheChainOfParents) {
    TLog log;
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* outer = new TBox(form, form, "Outer", Bounds(0, 0, 150, 150));
    auto* inner = new TBox(form, outer, "Inner", Bounds(10, 10, 50, 50));
    auto* other = new TBox(form, form, "Other", Bounds(160, 0, 50, 50));
    for (TBox* b : {outer, inner, other}) {
        b->OnEnter = [&log, b](TObject*) { log.push_back(b->Name() + ".OnEnter"); };
        b->OnExit = [&log, b](TObject*) { log.push_back(b->Name() + ".OnExit"); };
    }
    inner->SetFocus();
    other->SetFocus();
    // Parents are entered before their children and left after them. Other shares only the form
    // with Inner, so the move leaves both Inner and Outer.
    EXPECT_EQ(log, (TLog{"Outer.OnEnter", "Inner.OnEnter", "Inner.OnExit", "Outer.OnExit", "Other.OnEnter"}));
}

TEST(Focus, HidingTheFocusedControlGivesUpTheFocus) {
    FocusFixture f;
    f.boxes[1]->SetFocus();
    f.boxes[1]->SetVisible(false);
    EXPECT_FALSE(f.boxes[1]->Focused());
    // The focus is not handed on to B0 or B2: the form is left with no active control.
    EXPECT_EQ(f.form->ActiveControl(), nullptr);
    EXPECT_FALSE(f.boxes[1]->CanFocus());
    // Making a control active that cannot take the focus is an error, not a request quietly
    // ignored.
    EXPECT_THROW(f.form->SetActiveControl(f.boxes[1]), EInvalidOperation);
}

// Focusing the form's active control (as a click into it does) gives it the focus even
// when the form itself holds the focus meanwhile.
TEST(Focus, FocusingTheActiveControlWhileTheFormHoldsTheFocusGivesItTheFocus) {
    FocusFixture f;
    f.app.Focus(f.boxes[1]);
    // This is the window call, not the control's method: it moves the focus to the form's window
    // and leaves ActiveControl at B1. The two assertions below pin that state, on which the rest
    // of the test depends.
    SetFocus(f.form->Handle());
    ASSERT_EQ(f.form->ActiveControl(), f.boxes[1]);
    ASSERT_FALSE(f.boxes[1]->Focused());
    f.log.clear();
    f.boxes[1]->SetFocus();
    EXPECT_TRUE(f.boxes[1]->Focused());
    // There is no kill-focus or exit entry, because B1 had lost the focus before the log was
    // cleared.
    EXPECT_EQ(f.log, (TLog{"B1.WM_SETFOCUS", "B1.OnEnter"}));
}

TEST(Focus, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
    // Key events get a log of their own, since the fixture's log fills with focus messages.
    TLog keys;
    FocusFixture f;
    f.form->SetKeyPreview(true);
    f.form->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        keys.push_back("form");
        // The key is passed by reference; setting it to zero ends its handling, so the box gets no
        // F5.
        if (key == VK_F5) key = 0;
    };
    f.boxes[0]->OnKeyDown = [&](TObject*, Word&, TShiftState s) {
        keys.push_back(s.contains(ssCtrl) ? "box+ctrl" : "box");
    };
    f.app.Focus(f.boxes[0]);
    f.app.KeyPress(VK_F4);
    f.app.KeyPress(VK_F5);
    f.app.KeyDown(VK_CONTROL);
    f.app.KeyPress('A');
    f.app.KeyUp(VK_CONTROL);
    // F4 gives form and box, F5 form alone, the press of Ctrl form and box+ctrl, and A with Ctrl
    // held the same pair again: seven entries.
    EXPECT_EQ(keys, (TLog{"form", "box", "form", "form", "box+ctrl", "form", "box+ctrl"}));
}

TEST(Focus, AcceleratorKeysReachTheControlWithThatLetter) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    struct TAccel : TBox {
        using TBox::TBox;
        int Hits = 0;
        void WndProc(TMessage& m) override {
            // A match is counted and answered with 1, which marks the character as taken. Anything
            // else, including a character meant for another caption, goes on to the base class.
            if (m.Msg == CM_DIALOGCHAR && IsAccel(static_cast<Word>(m.WParam), Caption())) {
                ++Hits;
                m.Result = 1;
                return;
            }
            TBox::WndProc(m);
        }
    };
    auto* file = new TAccel(form, form, "File", Bounds(0, 0, 50, 20));
    file->SetCaption("&File");
    auto* view = new TAccel(form, form, "View", Bounds(60, 0, 50, 20));
    view->SetCaption("&Вид");
    auto* edit = new TBox(form, form, "Edit", Bounds(0, 30, 50, 20));
    edit->SetTabStop(true);
    // The focus is on a box without an accelerator, so both hits must come from characters passed
    // on from it.
    app.Focus(edit);
    app.KeyDown(VK_MENU);  // Alt+F: a system character
    app.KeyPress('F');
    app.KeyUp(VK_MENU);
    app.TypeText("в");     // a plain character the focused control does not want
    EXPECT_EQ(file->Hits, 1);
    EXPECT_EQ(view->Hits, 1);
}

struct AccelCase {
    const char* text;
    char key;
    bool hit;
};
class ControlAccel : public ::testing::TestWithParam<AccelCase> {};
TEST_P(ControlAccel, IsAccelMatchesTheLetterAfterTheAmpersand) {
    // Where char is signed, a Cyrillic letter is negative; the cast to Byte gives IsAccel a value
    // from 0 to 255 instead of a sign-extended one.
    EXPECT_EQ(IsAccel(static_cast<Byte>(GetParam().key), GetParam().text), GetParam().hit);
}
// A doubled ampersand is a literal one, so "A&&B" has no accelerator while "A&&B &C" has C. An
// ampersand at the very end marks nothing, and the case of the letter does not matter.
INSTANTIATE_TEST_SUITE_P(Cases, ControlAccel,
                         ::testing::Values(AccelCase{"&Файл", 'ф', true}, AccelCase{"&Файл", 'Ф', true},
                                           AccelCase{"Со&хранить", 'х', true}, AccelCase{"Файл", 'ф', false},
                                           AccelCase{"A&&B", 'B', false}, AccelCase{"A&&B &C", 'c', true},
                                           AccelCase{"Text&", 't', false}));

TEST(Focus, NextDialogControlMovesToTheNextOrPreviousTabStopOrTheGivenWindow) {
    FocusFixture f;
    f.boxes[1]->SetTabStop(false);
    // The panel is not made a tab stop but the box inside it is, so with B1 switched off the stops
    // are B0, B2 and Inner.
    auto* panel = new TBox(f.form, f.form, "Panel", Bounds(10, 100, 200, 60));
    auto* inner = new TBox(f.form, panel, "Inner", Bounds(5, 5, 50, 30));
    inner->SetTabStop(true);
    f.app.RunUntilIdle();
    f.app.Focus(f.boxes[0]);

    SendMessage(f.form->Handle(), WM_NEXTDLGCTL, 0, 0);  // the next tab stop
    EXPECT_TRUE(f.boxes[2]->Focused());
    PostMessage(panel->Handle(), WM_NEXTDLGCTL, 1, 0);  // the previous one, asked of a panel
    f.app.RunUntilIdle();
    EXPECT_TRUE(f.boxes[0]->Focused());
    // With a nonzero last argument the WPARAM is the window to focus; with zero it is a direction,
    // 0 for next and nonzero for previous.
    SendMessage(f.form->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(inner->Handle()), 1);
    EXPECT_TRUE(inner->Focused());
    SendMessage(f.form->Handle(), WM_NEXTDLGCTL, 0, 0);  // wraps round to the first
    EXPECT_TRUE(f.boxes[0]->Focused());
}
