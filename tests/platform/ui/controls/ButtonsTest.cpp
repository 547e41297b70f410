// Buttons and boxes: modal results, default and cancel buttons, the pushed state,
// check boxes with three states, radio buttons and groups, speed button groups, and
// labels that pass the focus on by their hot key.
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/Panels.h"
#include "platform/ui/controls/ProgressBars.h"
#include "platform/ui/controls/SpeedButtons.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Painting.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/platform/ui/controls/PutControl.h"

#include <map>

using namespace probes;

TEST(Buttons, EnterPressesTheDefaultButtonEscapeTheCancelOneAndModalResultEndsTheForm) {
    HeadlessApp app;
    TForm* main = ShownForm(app);
    auto* dialog = new TForm(main);
    dialog->SetBounds(50, 50, 300, 150);
    auto* ok = Put<TButton>(dialog, Bounds(10, 10, 75, 23), "OK");
    auto* cancel = Put<TButton>(dialog, Bounds(100, 10, 75, 23), "Отмена");
    auto* check = Put<TCheckBox>(dialog, Bounds(10, 50, 120, 17), "&Запомнить");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    int clicks = 0;
    ok->OnClick = [&](TObject*) { ++clicks; };

    for (Word key : {VK_RETURN, VK_ESCAPE}) {
        auto* t = new TTimer(dialog);
        t->SetInterval(20);
        t->OnTimer = [&, t, key](TObject*) {
            t->SetEnabled(false);
            app.Focus(check);
            app.KeyPress(key);
        };
        EXPECT_EQ(dialog->ShowModal(), key == VK_RETURN ? mrOk : mrCancel);
    }
    EXPECT_EQ(clicks, 1);

    // BM_SETSTATE gives the pushed look without a click.
    ok->Perform(BM_SETSTATE, 1, 0);
    EXPECT_TRUE(ok->Pushed());
    EXPECT_EQ(ok->Perform(BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    ok->Perform(BM_SETSTATE, 0, 0);
    EXPECT_FALSE(ok->Pushed());
    EXPECT_EQ(clicks, 1);
}

TEST(CheckBoxes, ClicksCycleTheStatesAndRadioButtonsUncheckTheirNeighbours) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* box = Put<TCheckBox>(form, Bounds(10, 10, 120, 17), "Лог");
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    const TCheckBoxState expected[] = {cbChecked, cbUnchecked, cbChecked, cbGrayed, cbUnchecked};
    for (int i = 0; i < 5; ++i) {
        if (i == 2) box->SetAllowGrayed(true);
        app.Click(box);
        EXPECT_EQ(box->State(), expected[i]) << i;
    }
    EXPECT_EQ(clicks, 5);
    app.KeyPress(box, VK_SPACE);
    EXPECT_TRUE(box->Checked());
    box->SetEnabled(false);
    app.Click(box);
    EXPECT_TRUE(box->Checked());

    auto* a = Put<TRadioButton>(form, Bounds(10, 40, 100, 17), "А");
    auto* b = Put<TRadioButton>(form, Bounds(10, 60, 100, 17), "Б");
    auto* panel = Put<TPanel>(form, Bounds(150, 40, 100, 60));
    auto* elsewhere = Put<TRadioButton>(panel, Bounds(5, 5, 80, 17), "В");
    elsewhere->SetChecked(true);
    a->SetChecked(true);
    app.Click(b);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(elsewhere->Checked());  // another parent, another group
}

TEST(RadioGroup, ItemsBecomeButtonsAndTheClickedOneIsTheItemIndex) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* group = Put<TRadioGroup>(form, Bounds(10, 10, 200, 120), "Режим");
    for (const char* s : {"КВР-01.RS", "ЗУВ-03.RS", "Ярен-М.E"}) group->Items()->Add(s);
    group->SetItemIndex(0);
    int clicks = 0;
    group->OnClick = [&](TObject*) { ++clicks; };
    ASSERT_EQ(group->ButtonCount(), 3);
    app.Click(group->Buttons(2));
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_FALSE(group->Buttons(0)->Checked());
    EXPECT_EQ(clicks, 1);
    group->Items()->Delete(2);
    EXPECT_EQ(group->ButtonCount(), 2);
    EXPECT_EQ(group->ItemIndex(), -1);
}

TEST(SpeedButtons, AGroupKeepsOneDownUnlessAllMayBeUp) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    TSpeedButton* b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = Put<TSpeedButton>(form, Bounds(10 + 30 * i, 10, 25, 25));
        b[i]->SetGroupIndex(1);
    }
    auto* plain = Put<TSpeedButton>(form, Bounds(120, 10, 25, 25));
    int clicks = 0;
    b[1]->OnClick = [&](TObject*) { ++clicks; };

    app.Click(b[0]);
    EXPECT_TRUE(b[0]->Down());
    app.Click(b[1]);
    EXPECT_TRUE(b[1]->Down());
    EXPECT_FALSE(b[0]->Down());
    app.Click(b[1]);  // the last one down stays down
    EXPECT_TRUE(b[1]->Down());
    EXPECT_EQ(clicks, 2);
    b[1]->SetAllowAllUp(true);
    app.Click(b[1]);
    EXPECT_FALSE(b[1]->Down());
    app.Click(plain);
    EXPECT_FALSE(plain->Down());
}

TEST(Labels, AutoSizeFitsTheTextAndTheHotKeyFocusesTheFocusControl) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* label = Put<TLabel>(form, Bounds(10, 10, 10, 10));
    label->SetCaption("&Адрес:");
    auto* target = Put<TCheckBox>(form, Bounds(80, 10, 100, 17), "x");
    auto* other = Put<TCheckBox>(form, Bounds(80, 40, 100, 17), "y");
    label->SetFocusControl(target);
    EXPECT_EQ(label->Width(), label->Canvas()->TextWidth("Адрес:"));
    EXPECT_EQ(label->Height(), label->Canvas()->TextHeight("Адрес:"));

    app.Focus(other);
    app.KeyDown(VK_MENU);
    app.KeyPress('F');  // "А" is spelt A; F types nothing here
    app.KeyPress('A');
    app.KeyUp(VK_MENU);
    EXPECT_TRUE(target->Focused());

    label->SetWordWrap(true);
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 30, 60);
    label->SetLayout(tlCenter);
    delete target;  // the label forgets a focus control that goes away
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST(Bars, ProgressTrackAndScrollBarsKeepTheirPositionsInRange) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* progress = Put<TProgressBar>(form, Bounds(10, 10, 102, 16));
    progress->SetPosition(150);
    EXPECT_EQ(progress->Position(), 100);
    progress->SetPosition(50);
    EXPECT_EQ(progress->FilledRect().Width(), 49);  // half of the 98 inside the frame
    progress->SetStep(60);
    progress->StepIt();
    EXPECT_EQ(progress->Position(), 10);  // past the end it starts again

    auto* track = Put<TTrackBar>(form, Bounds(10, 40, 150, 45));
    int changes = 0;
    track->OnChange = [&](TObject*) { ++changes; };
    app.Focus(track);
    for (int i = 0; i < 12; ++i) app.KeyPress(VK_RIGHT);
    EXPECT_EQ(track->Position(), 10);
    EXPECT_EQ(changes, 10);

    auto* scroll = Put<TScrollBar>(form, Bounds(10, 100, 200, 17));
    scroll->SetParams(0, 0, 359);
    scroll->SetLargeChange(30);
    app.Click(scroll, {195, 8});  // the right arrow
    EXPECT_EQ(scroll->Position(), 1);
    app.Click(scroll, {150, 8});  // the track right of the thumb
    EXPECT_EQ(scroll->Position(), 31);
    scroll->SetPosition(1000);
    EXPECT_EQ(scroll->Position(), 359);
}

// A disabled caption is embossed (a highlight beneath grey text), an enabled one is in
// the font colour; labels, check boxes and buttons draw it alike.
TEST(Captions, DisabledCaptionsAreEmbossedAndEnabledOnesUseTheFontColour) {
    HeadlessApp app;
    TForm* form = ShownForm(app, 300, 150);
    TControl* controls[] = {Put<TLabel>(form, Bounds(10, 10, 120, 20), "Таймаут Таймаут"),
                            Put<TCheckBox>(form, Bounds(10, 40, 140, 20), "Таймаут Таймаут"),
                            Put<TButton>(form, Bounds(10, 70, 140, 25), "Таймаут Таймаут")};
    struct TInk { int Dark = 0, Light = 0; };
    auto inks = [&](TControl* c) {
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        TPixelSurface* s = WindowSurface(form->Handle());
        TInk ink;
        const TRect r = c->BoundsRect();
        // Right of a check box's box and inside a button's frame: only the caption.
        for (int y = r.Top + 3; y < r.Bottom - 3; ++y)
            for (int x = r.Left + 20; x < r.Right - 3; ++x) {
                const std::uint32_t p = s->At(x, y);
                const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
                if (red < 0x40 && green < 0x40 && blue < 0x40) ++ink.Dark;
                if (red > 0xE8 && green > 0xE8 && blue > 0xE8) ++ink.Light;  // lighter than the face
            }
        return ink;
    };
    for (TControl* c : controls) {
        SCOPED_TRACE(c->ClassName());
        const TInk enabled = inks(c);
        EXPECT_GT(enabled.Dark, 10);                     // text in the font colour
        c->SetEnabled(false);
        const TInk disabled = inks(c);
        EXPECT_EQ(disabled.Dark, 0);                     // none of it left
        EXPECT_GT(disabled.Light, enabled.Light + 10);   // the highlight beneath
    }
}

// A busy window switches its controls off and on around every exchange while it is
// hidden. Each change reaches the control's window at once, and the form shows with
// the last state drawn and acted on, with no repaint asked for.
TEST(Captions, ControlsSwitchedWhileTheirFormIsHiddenShowTheirLastStateWhenItShows) {
    HeadlessApp app;
    TForm* form = ShownForm(app, 300, 150);
    auto* box = Put<TCheckBox>(form, Bounds(10, 40, 140, 20), "Таймаут Таймаут");
    TControl* controls[] = {Put<TLabel>(form, Bounds(10, 10, 120, 20), "Таймаут Таймаут"), box,
                            Put<TButton>(form, Bounds(10, 70, 140, 25), "Таймаут Таймаут")};
    std::map<UINT, int> told;  // what the check box's window heard
    auto boxProc = box->WindowProc;
    box->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_ENABLE || m.Msg == WM_CANCELMODE || m.Msg == CM_ENABLEDCHANGED) ++told[m.Msg];
        boxProc(m);
    };
    // Dark pixels are caption text in the font colour: a disabled caption has none.
    auto darkInk = [&](TControl* c) {
        TPixelSurface* s = WindowSurface(form->Handle());
        const TRect r = c->BoundsRect();
        int dark = 0;
        for (int y = r.Top + 3; y < r.Bottom - 3; ++y)
            for (int x = r.Left + 20; x < r.Right - 3; ++x) {
                const std::uint32_t p = s->At(x, y);
                if (((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40) ++dark;
            }
        return dark;
    };
    auto showAgain = [&] {
        form->Show();
        app.RunUntilIdle();
    };

    form->Hide();
    app.RunUntilIdle();
    for (bool on : {false, true, false})
        for (TControl* c : controls) c->SetEnabled(on);
    EXPECT_FALSE(IsWindowEnabled(box->Handle()));
    EXPECT_EQ(told[CM_ENABLEDCHANGED], 3);
    EXPECT_EQ(told[WM_ENABLE], 3);
    EXPECT_EQ(told[WM_CANCELMODE], 0);  // out of sight with nothing holding the mouse: no mode to cancel
    box->SetEnabled(false);             // no change: nothing is sent
    EXPECT_EQ(told[CM_ENABLEDCHANGED] + told[WM_ENABLE], 6);

    showAgain();
    for (TControl* c : controls) EXPECT_EQ(darkInk(c), 0) << c->ClassName();
    app.Click(box);
    EXPECT_FALSE(box->Checked());

    form->Hide();
    app.RunUntilIdle();
    for (TControl* c : controls) c->SetEnabled(true);
    showAgain();
    for (TControl* c : controls) EXPECT_GT(darkInk(c), 10) << c->ClassName();
    app.Click(box);
    EXPECT_TRUE(box->Checked());

    // In sight, switching off cancels what the mouse may be doing first.
    box->SetEnabled(false);
    EXPECT_EQ(told[WM_CANCELMODE], 1);
    EXPECT_EQ(told[WM_ENABLE], 5);
}

namespace {
// A button that draws itself, as a control library's button does: it asks for the
// owner-draw style, records each drawing request and keeps its style when it becomes
// the default button.
class TOwnerDrawnButton : public TButton {
public:
    using TButton::TButton;
    std::vector<UINT> States;    // itemState of each CN_DRAWITEM
    std::vector<bool> Defaults;  // each SetButtonStyle

protected:
    void CreateParams(TCreateParams& Params) override {
        TButton::CreateParams(Params);
        Params.Style |= BS_OWNERDRAW;
    }
    void SetButtonStyle(bool ADefault) override { Defaults.push_back(ADefault); }
    void WndProc(TMessage& Message) override {
        if (Message.Msg == CN_DRAWITEM) {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
            EXPECT_EQ(d->CtlType, static_cast<UINT>(ODT_BUTTON));
            EXPECT_EQ(d->hwndItem, Handle());
            EXPECT_EQ(d->rcItem, ClientRect());
            States.push_back(d->itemState);
            Message.Result = 1;
            return;
        }
        TButton::WndProc(Message);
    }
};
}  // namespace

TEST(Buttons, AnOwnerDrawnButtonIsAskedToDrawWithItsState) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* button = Put<TOwnerDrawnButton>(form, Bounds(10, 10, 75, 25), "Пуск");
    auto* other = Put<TButton>(form, Bounds(100, 10, 75, 25), "Стоп");
    app.RunUntilIdle();
    ASSERT_FALSE(button->States.empty());
    EXPECT_EQ(button->States.back() & ODS_SELECTED, 0u);

    app.MouseDown(button->Handle(), {20, 12});
    app.RunUntilIdle();
    EXPECT_EQ(button->States.back() & (ODS_SELECTED | ODS_FOCUS), UINT(ODS_SELECTED | ODS_FOCUS));
    app.MouseUp(button->Handle(), {20, 12});
    app.RunUntilIdle();
    EXPECT_EQ(button->States.back() & ODS_SELECTED, 0u);

    button->Perform(BM_SETSTATE, 1, 0);
    app.RunUntilIdle();
    EXPECT_NE(button->States.back() & ODS_SELECTED, 0u);
    button->Perform(BM_SETSTATE, 0, 0);
    button->SetEnabled(false);
    app.RunUntilIdle();
    EXPECT_NE(button->States.back() & ODS_DISABLED, 0u);
    button->SetEnabled(true);

    // Becoming and ceasing to be the button Enter presses goes through SetButtonStyle;
    // the window keeps drawing itself.
    button->Defaults.clear();
    button->SetDefault(true);
    app.Focus(other);
    app.Focus(button);
    EXPECT_EQ(button->Defaults, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(GetWindowLong(button->Handle(), GWL_STYLE) & BS_TYPEMASK, LONG{BS_OWNERDRAW});
    // A plain button takes the default push-button style while it is the one.
    EXPECT_EQ(GetWindowLong(other->Handle(), GWL_STYLE) & BS_TYPEMASK, LONG{BS_PUSHBUTTON});
    app.Focus(other);
    EXPECT_EQ(GetWindowLong(other->Handle(), GWL_STYLE) & BS_TYPEMASK, LONG{BS_DEFPUSHBUTTON});
}

// Each state's picture of a glyph strip lands as its cell of the strip, copied out and
// drawn with the strip's transparent colour left out, would land.
TEST(Buttons, AGlyphDrawsItsCellOfTheStripLeavingOutTheTransparentColour) {
    TBitmap strip;
    strip.SetSize(32, 16);  // two pictures
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            strip.Canvas()->SetPixels(x, y, (x * 7 + y * 3) % 5 == 0 || y == 15 ? clOlive
                                                                                : TColor(RGB(x * 8, y * 16, (x + y) * 4)));
    TButtonGlyph glyph;
    glyph.SetGlyph(&strip);
    ASSERT_EQ(glyph.NumGlyphs(), 2);
    const TColor key = glyph.Glyph()->TransparentColor() & 0xFFFFFF;
    for (TButtonState state : {bsUp, bsDisabled, bsDown, bsExclusive}) {
        TBitmap drawn, expected;
        for (TBitmap* b : {&drawn, &expected}) {
            b->SetSize(40, 30);
            b->Canvas()->Brush()->SetColor(clTeal);
            b->Canvas()->FillRect(Rect(0, 0, 40, 30));
        }
        glyph.Draw(drawn.Canvas(), {5, 7}, state);
        const int index = state == bsDisabled ? 1 : 0;
        TBitmap cell;
        cell.SetSize(16, 16);
        cell.Canvas()->CopyRect(Rect(0, 0, 16, 16), glyph.Glyph()->Canvas(), Rect(index * 16, 0, index * 16 + 16, 16));
        cell.SetTransparentColor(key);
        cell.SetTransparent(true);
        expected.Canvas()->Draw(5, 7, &cell);
        int differ = 0, teal = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                differ += drawn.Canvas()->Pixels(x, y) != expected.Canvas()->Pixels(x, y);
                teal += drawn.Canvas()->Pixels(x, y) == clTeal;
            }
        EXPECT_EQ(differ, 0) << state;
        EXPECT_GT(teal, 40 * 30 - 16 * 16) << state;  // the key colour left the background
        EXPECT_LT(teal, 40 * 30 - 16 * 8) << state;   // and the rest was drawn
    }
}
