// A key's release reaches a control's KeyUp (and its form's preview) only when the control
// had the key's press: not after a press that went elsewhere, nor once the focus left it.
#include <functional>

#include "platform/ui/controls/ComboBox.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/ui/ControlProbes.h"

using namespace probes;

namespace {
// A box that logs its key-up events and the releases that reach its default handling.
class TKeyBox : public TBox {
public:
    TKeyBox(TComponent* Owner, TWinControl* Parent, const char* Name, TRect Bounds, TLog* Log)
        : TBox(Owner, Parent, Name, Bounds), FLog(Log) {
        SetTabStop(true);
        OnKeyUp = [this](TObject*, Word&, TShiftState) { FLog->push_back(this->Name() + ".KeyUp"); };
    }
    void DefaultHandler(TMessage& Message) override {
        if (Message.Msg == WM_KEYUP) FLog->push_back(Name() + ".Default");
        TBox::DefaultHandler(Message);
    }

private:
    TLog* FLog;
};

// Boxes A and B on a form that previews keys; A holds a box A1 of its own.
struct KeyFixture {
    TLog log;
    HeadlessApp app;
    TForm* form = ShownForm(app);
    TKeyBox* a = new TKeyBox(form, form, "A", Bounds(10, 10, 120, 80), &log);
    TKeyBox* a1 = new TKeyBox(form, a, "A1", Bounds(10, 10, 40, 40), &log);
    TKeyBox* b = new TKeyBox(form, form, "B", Bounds(150, 10, 80, 40), &log);

    KeyFixture() {
        form->SetKeyPreview(true);
        form->OnKeyUp = [this](TObject*, Word&, TShiftState) { log.push_back("Form.KeyUp"); };
        app.RunUntilIdle();
    }
};
}  // namespace

TEST(KeyRelease, ActsOnlyOnTheControlThatHadThePress) {
    struct Case {
        const char* what;
        std::function<void(KeyFixture&)> keys;
        TLog expected;
    };
    const Case cases[] = {
        {"press and release",
         [](KeyFixture& f) {
             f.app.Focus(f.a);
             f.app.KeyPress(VK_RETURN);
         },
         {"Form.KeyUp", "A.KeyUp", "A.Default"}},
        {"the press closed a box",
         [](KeyFixture& f) {
             f.app.Focus(f.a);
             f.app.AnswerNextBoxByKey(VK_RETURN, IDOK);
             MessageBox(f.form->Handle(), "Note", "", MB_OK);
             EXPECT_LT(GetKeyState(VK_RETURN), 0);
             f.app.KeyUp(VK_RETURN);
         },
         {"A.Default"}},
        {"a press of another key",
         [](KeyFixture& f) {
             f.app.Focus(f.a);
             f.app.KeyDown(VK_SPACE);
             f.app.KeyUp(VK_RETURN);
         },
         {"A.Default"}},
        {"pressed on A, released on B",
         [](KeyFixture& f) {
             f.app.Focus(f.a);
             f.app.KeyDown(VK_RETURN);
             f.app.Focus(f.b);
             f.app.KeyUp(VK_RETURN);
         },
         {"B.Default"}},
        {"pressed on A, the focus away and back",
         [](KeyFixture& f) {
             f.app.Focus(f.a);
             f.app.KeyDown(VK_RETURN);
             f.app.Focus(f.b);
             f.app.Focus(f.a);
             f.app.KeyUp(VK_RETURN);
         },
         {"A.Default"}},
        {"held with repeats, then released twice",
         [](KeyFixture& f) {
             f.app.Focus(f.a);
             for (int i = 0; i < 3; ++i) f.app.KeyDown(VK_RETURN);
             f.app.KeyUp(VK_RETURN);
             f.app.KeyUp(VK_RETURN);
         },
         {"Form.KeyUp", "A.KeyUp", "A.Default", "A.Default"}},
        {"the press closed a box, the repeats came to A",
         [](KeyFixture& f) {
             f.app.Focus(f.a);
             f.app.AnswerNextBoxByKey(VK_RETURN, IDOK);
             MessageBox(f.form->Handle(), "Note", "", MB_OK);
             for (int i = 0; i < 3; ++i) f.app.KeyDown(VK_RETURN);
             f.app.KeyUp(VK_RETURN);
         },
         {"A.Default"}},
        {"pressed on A, the focus to A's own box",
         [](KeyFixture& f) {
             f.app.Focus(f.a);
             f.app.KeyDown(VK_RETURN);
             f.app.Focus(f.a1);
             f.app.KeyUp(VK_RETURN);
         },
         {"Form.KeyUp", "A1.KeyUp", "A1.Default"}},
        {"pressed on A's box, the focus back to A",
         [](KeyFixture& f) {
             f.app.Focus(f.a1);
             f.app.KeyDown(VK_RETURN);
             f.app.Focus(f.a);
             f.app.KeyUp(VK_RETURN);
         },
         {"Form.KeyUp", "A.KeyUp", "A.Default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyFixture f;
        c.keys(f);
        EXPECT_EQ(f.log, c.expected);
    }
}

// A combo box's edit takes the keys and hands them to the combo box: the rule is the
// edit's window's.
TEST(KeyRelease, AComboBoxActsOnTheReleasesItsEditHadThePressOf) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetStyle(csDropDown);
    combo->SetBounds(10, 10, 150, 21);
    int ups = 0;
    combo->OnKeyUp = [&](TObject*, Word&, TShiftState) { ++ups; };
    app.RunUntilIdle();
    app.Focus(combo);
    ASSERT_NE(GetFocus(), combo->Handle());  // the edit inside has the focus

    app.KeyUp(VK_RETURN);
    EXPECT_EQ(ups, 0);
    app.KeyPress(VK_RETURN);
    EXPECT_EQ(ups, 1);
}
