// Keys typed faster than the program reads them (every event of a tool queued before the
// program reads the first): each reaches the window that has the focus when the keys
// before it have been handled, in a menu, after a message box (where the field beneath
// does not act on a release it had no press of) and in a form's fields.
#include "platform/ui/Application.h"
#include "platform/ui/DialogResponder.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuWindows.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/platform/ui/MenuItems.h"
#include "tests/platform/win/TestWindows.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

// A field of the form, 150 x 21 at the left, Top down from the client area's top.
template <class T>
T* Field(TForm* Form, int Top) {
    auto* c = new T(Form);
    c->SetParent(Form);
    c->SetBounds(10, Top, 150, 21);
    return c;
}

class X11Keys : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        REQUIRE_TOOL("xdotool");
    }
    // Runs xdotool once for each list of arguments, every run to its end, so that all
    // their events wait on the connection, then handles them as the program's own loop
    // does (one message taken at a time).
    void Burst(const std::vector<std::vector<std::string>>& Runs) {
        for (const auto& args : Runs) {
            std::vector<std::string> all{"xdotool"};
            all.insert(all.end(), args.begin(), args.end());
            ASSERT_EQ(RunTool(all), 0) << "xdotool failed";
        }
        XSync(Dpy, False);
        for (int i = 0; i < 100000; ++i) {
            Backend->Sync();
            MSG m;
            if (Application->ProcessMessage(m)) continue;
            if (!Backend->EventsPending()) break;
        }
        Pump();
    }
};

}  // namespace

TEST_F(X11Keys, ArrowsAndEnterTypedAtOnceChooseTheMenuItem) {
    TForm* form = App->CreateForm<TForm>();
    form->SetCaption("Конфигуратор");
    form->SetBounds(60, 60, 480, 340);
    auto* menu = new TMainMenu(form);
    Item(form, "Соединение", menu->Items());
    TMenuItem* poll = Item(form, "&Опрос", menu->Items());
    std::vector<int> chosen;
    for (int i = 0; i < 4; ++i)
        Item(form, String("Пункт ") + std::to_string(i), poll)->OnClick = [&chosen, i](TObject*) { chosen.push_back(i); };
    auto* edit = Field<TEdit>(form, 10);
    form->Show();
    Pump();
    edit->SetFocus();
    Pump();
    const TRect item = menu->Bar()->ItemRect(1);
    const std::string id = std::to_string(Backend->NativeWindow(form->Handle()));
    const std::string x = std::to_string((item.Left + item.Right) / 2), y = std::to_string((item.Top + item.Bottom) / 2);
    for (int round = 0; round < 4; ++round) {
        chosen.clear();
        // The click that opens the menu and the keys in one burst, and the keys alone.
        if (round % 2 == 0) {
            Burst({{"mousemove", "--window", id, x, y, "click", "1", "key", "--delay", "0", "Down", "Down", "Down",
                    "Down", "Return"}});
        } else {
            Burst({{"mousemove", "--window", id, x, y, "click", "1"}});
            ASSERT_NE(TMenuSession::Current(), nullptr);
            Burst({{"key", "--delay", "0", "Down", "Down", "Down", "Down", "Return"}});
        }
        EXPECT_EQ(chosen, std::vector<int>{3}) << "round " << round;
        EXPECT_EQ(TMenuSession::Current(), nullptr) << "round " << round;
        EXPECT_EQ(edit->Text(), "") << "round " << round;
        // The closed menu left nothing of itself on the window beneath.
        EXPECT_EQ(DifferingPixels(form->Handle()), 0) << "round " << round;
    }
}

TEST_F(X11Keys, TheReleaseOfTheEnterThatClosedAMessageBoxReachesTheWindowBeneath) {
    TForm* form = App->CreateForm<TForm>();
    form->SetBounds(100, 100, 300, 200);
    auto* edit = Field<TEdit>(form, 10);
    std::vector<std::pair<UINT, WPARAM>> keys;
    edit->WindowProc = [&, base = edit->WindowProc](TMessage& m) {
        if (m.Msg >= WM_KEYDOWN && m.Msg <= WM_SYSCHAR) keys.emplace_back(m.Msg, m.WParam);
        base(m);
    };
    int keyUps = 0;
    edit->OnKeyUp = [&](TObject*, Word&, TShiftState) { ++keyUps; };
    form->Show();
    Pump();
    edit->SetFocus();
    Pump();
    // While the box is up, the user presses and releases Enter at once.
    constexpr UINT PressEnter = WM_USER + 1;
    HWND user = testwin::Make(WS_POPUP, Rect(0, 0, 1, 1), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != PressEnter) return false;
        Backend->Sync();
        EXPECT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
        return true;
    });
    TDialogResponder responder = SetDialogResponder(nullptr);  // the screen, not the driver, answers
    TMessageBoxPresenter presenter = SetMessageBoxPresenter(nullptr);
    for (int round = 0; round < 3; ++round) {
        keys.clear();
        PostMessage(user, PressEnter, 0, 0);
        EXPECT_EQ(MessageBox(form->Handle(), "Нет связи с устройством.", "Конфигуратор", MB_YESNO), IDYES);
        Pump();
        EXPECT_EQ(GetFocus(), edit->Handle());
        // The press closed the box; its release comes to the field that has the focus back,
        // which never had the press and does not act on it.
        EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYUP, VK_RETURN}})) << "round " << round;
        EXPECT_EQ(keyUps, 0) << "round " << round;
        EXPECT_GE(GetKeyState(VK_RETURN), 0);
    }
    SetMessageBoxPresenter(std::move(presenter));
    SetDialogResponder(std::move(responder));
    DestroyWindow(user);
}

TEST_F(X11Keys, TextTypedAtOnceLandsInTheFieldsTabMovesBetween) {
    TForm* form = App->CreateForm<TForm>();
    form->SetBounds(100, 100, 320, 160);
    auto* number = Field<TEdit>(form, 10);
    auto* name = Field<TEdit>(form, 40);
    auto* speed = Field<TComboBox>(form, 70);
    // What a field holds when Enter or Escape reaches it.
    std::vector<std::pair<Word, String>> acted;
    for (TWinControl* c : std::initializer_list<TWinControl*>{number, name, speed})
        static_cast<TEdit*>(c)->OnKeyDown = [&acted, c](TObject*, Word& Key, TShiftState) {
            if (Key == VK_RETURN || Key == VK_ESCAPE) acted.emplace_back(Key, c->Text());
        };
    form->Show();
    Pump();
    number->SetFocus();
    Pump();
    Burst({{"type", "--delay", "0", "12,5"},
           {"key", "--delay", "0", "Return", "Tab"},
           {"type", "--delay", "0", "Pribor"},
           {"key", "--delay", "0", "Escape", "Tab"},
           {"type", "--delay", "0", "9600"},
           {"key", "Return"}});
    EXPECT_EQ(number->Text(), "12,5");
    EXPECT_EQ(name->Text(), "Pribor");
    EXPECT_EQ(speed->Text(), "9600");
    EXPECT_EQ(acted, (std::vector<std::pair<Word, String>>{{VK_RETURN, "12,5"}, {VK_ESCAPE, "Pribor"}, {VK_RETURN, "9600"}}));
    EXPECT_TRUE(IsChild(speed->Handle(), GetFocus())) << "the combo's edit has the focus";

    // Russian text on a Russian layout, and Tab right after it.
    name->SetText("");
    name->SetFocus();
    Pump();
    TRussianKeys russian(Dpy);
    Burst({{"type", "--delay", "0", Utf8(u8"Прибор")}, {"key", "Tab"}});
    EXPECT_EQ(name->Text(), "Прибор");
    EXPECT_TRUE(IsChild(speed->Handle(), GetFocus())) << "the combo's edit has the focus";
}
