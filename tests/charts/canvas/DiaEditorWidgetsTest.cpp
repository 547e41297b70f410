// The editor widgets on a shown form: the symbol button's box, the colour button's
// swatch and its colour dialog, and the flat drop-down list.
#include <gtest/gtest.h>

#include "charts/canvas/DiaCanvasUnit.h"
#include "charts/canvas/DiaChartPen.h"
#include "charts/canvas/DiaEditorWidgets.h"
#include "platform/gfx/Colors.h"
#include "platform/ui/Forms.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

// A TColor keeps red in its lowest byte, so this is red at level 200 with no green or blue.
constexpr TColor EwRed = TColor(0x0000C8);

// A shown form with one colour button linked to a pen's colour.
struct EwColourButtonForm {
    // Members are initialised in the order they are declared, so app must stay ahead of form, and
    // form ahead of the button it owns.
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    TButtonColor* button = new TButtonColor(form);
    TChartPen pen{nullptr};
    int clicks = 0;

    EwColourButtonForm() {
        form->SetBounds(0, 0, 300, 120);
        button->SetParent(form);
        button->SetBounds(10, 10, 75, 25);
        button->SetCaption("Colour");
        // The handler captures this, so it counts into the very object it was made in; a copied or
        // moved EwColourButtonForm would not get the clicks.
        button->OnClick = [this](TObject*) { ++clicks; };
        button->LinkProperty(&pen, "Color");
        form->Show();
        app.RunUntilIdle();
    }
    // Reads what was really painted, so a changed colour has to be repainted before the call. The
    // mask drops the top byte, which holds no colour.
    std::uint32_t SwatchMiddle() {
        const TRect r = button->SymbolRectangle();
        return app.Pixel(button->Handle(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2) & 0xFFFFFF;
    }
};

// ColorToRGB comes first because a system colour such as clWindowText is an index and not a colour
// until it is resolved.
std::uint32_t EwPainted(TColor C) { return ColorRefToPixel(ColorToRGB(C)) & 0xFFFFFF; }

}  // namespace

TEST(DiaEditorWidgets, TheSymbolBoxSitsAtTheRightEnd) {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    auto* button = new TDiaButton(form);
    EXPECT_EQ(button->Width(), 75);
    EXPECT_EQ(button->Height(), 25);
    // The box is 13 pixels wide, ends 6 pixels before the right edge and takes half the height: 12
    // of 25 here, 20 of 40 after the resize below.
    EXPECT_EQ(button->SymbolRectangle(), (TRect{56, 7, 69, 19}));
    button->SetBounds(0, 0, 100, 40);
    EXPECT_EQ(button->SymbolRectangle(), (TRect{81, 10, 94, 30}));
    TChartPen pen(nullptr);
    button->LinkProperty(&pen, "Color");
    EXPECT_EQ(button->LinkedObject(), &pen);
    // Stops the test here when the property was not found, as the next line reads through the
    // pointer.
    ASSERT_NE(button->LinkedProperty(), nullptr);
    EXPECT_EQ(button->LinkedProperty()->Name, "Color");
    button->LinkProperty(&pen, "");
    EXPECT_EQ(button->LinkedProperty(), nullptr) << "no property for an empty name";
}

TEST(DiaEditorWidgets, TheColourButtonShowsTheLinkedColourAndNoSwatchForNone) {
    struct Case {
        const char* Name;
        TColor Colour;
    } cases[] = {{"red", EwRed}, {"system colour", clWindowText}, {"none", clNone}};
    for (const Case& c : cases) {
        EwColourButtonForm f;
        f.pen.SetColor(c.Colour);
        f.button->Invalidate();
        f.app.RunUntilIdle();
        // A system colour comes back resolved to RGB, while clNone is passed on as it is so that
        // callers can tell "no colour" from a real one.
        EXPECT_EQ(f.button->GetSymbolColor(), c.Colour == clNone ? clNone : TColor(ColorToRGB(c.Colour))) << c.Name;
        // For clNone the pixel in the middle of the box shows the button's own face colour.
        EXPECT_EQ(f.SwatchMiddle(), c.Colour == clNone ? EwPainted(clBtnFace) : EwPainted(c.Colour)) << c.Name;
    }
    EwColourButtonForm f;
    // The button is still linked to the pen here, so the result also shows that GetColorProc wins
    // over the link.
    f.button->GetColorProc = [] { return TColor(clLime); };
    EXPECT_EQ(f.button->GetSymbolColor(), clLime) << "the query comes first";
    TButtonColor own(nullptr);
    own.SetSymbolColor(EwRed);
    EXPECT_EQ(own.GetSymbolColor(), EwRed) << "its own colour without a link";
}

TEST(DiaEditorWidgets, TheColourDialogWritesANewColourAndClicksOnlyThen) {
    EwColourButtonForm f;
    f.pen.SetColor(EwRed);
    // The reply is set up before the click that opens the dialog.
    f.app.CancelNextDialog("colour");
    f.button->Click();
    EXPECT_EQ(f.pen.Color(), EwRed) << "cancelled";
    EXPECT_EQ(f.clicks, 0);

    // The reply is hexadecimal in TColor order, blue first: $00C80000 is blue at level 200.
    f.app.AnswerNextDialog("$00C80000", "colour");
    f.app.Click(f.button);
    EXPECT_EQ(f.pen.Color(), TColor(0xC80000)) << "confirmed by a click of the mouse";
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.SwatchMiddle(), EwPainted(TColor(0xC80000))) << "shown at once";

    f.app.AnswerNextDialog("$00C80000", "colour");
    f.button->Click();
    EXPECT_EQ(f.clicks, 1) << "the same colour again is no change";
    ASSERT_NE(DiaCustomEditColors, nullptr) << "the dialog's custom colours are kept";

    // The result tells whether the dialog was confirmed, and the chosen colour comes back through
    // the reference.
    TColor colour = clBlack;
    f.app.CancelNextDialog("colour");
    EXPECT_FALSE(EditColorDialog(nullptr, colour));
    f.app.AnswerNextDialog("clYellow", "colour");
    EXPECT_TRUE(EditColorDialog(nullptr, colour));
    EXPECT_EQ(colour, clYellow);
}

TEST(DiaEditorWidgets, TheFlatComboIsADropDownListWithASettableDropDownWidth) {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 300, 120);
    auto* combo = new TComboFlat(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 120, 21);
    EXPECT_EQ(combo->Height(), 21);
    EXPECT_EQ(combo->ItemHeight(), 13);
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->CurrentItem(), "");
    EXPECT_EQ(combo->SelectedObject(), nullptr);
    combo->Add("Solid");
    // The form merely serves as some object to attach. "Solid" was added without one, so selecting
    // it gives a null SelectedObject.
    combo->Items()->AddObject("Dotted", form);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->CurrentItem(), "Dotted");
    EXPECT_EQ(combo->SelectedObject(), form);
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->SelectedObject(), nullptr);
    form->Show();
    app.RunUntilIdle();
    EXPECT_FALSE(combo->MouseInControl());
    app.MouseMove(combo->Handle(), {20, 10});
    EXPECT_TRUE(combo->MouseInControl()) << "the mouse over it";
    // The point (200, 80) is on the form but outside the list, which ends at x 130 and y 31.
    app.MouseMove(form->Handle(), {200, 80});
    EXPECT_FALSE(combo->MouseInControl()) << "the mouse gone";
    combo->SetDropDownWidth(200);
    EXPECT_EQ(combo->DropDownWidth(), 200);
    combo->SetDropDownWidth(50);
    // The request for 50 is raised to the control's own width of 120.
    EXPECT_EQ(combo->DropDownWidth(), 120) << "never narrower than the control";
}

TEST(DiaEditorWidgets, SnapshotOfTheThreeWidgets) {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 340, 110);
    auto* plain = new TDiaButton(form);
    plain->SetParent(form);
    plain->SetBounds(8, 16, 75, 25);
    plain->SetCaption("Button");
    auto* colour = new TButtonColor(form);
    colour->SetParent(form);
    colour->SetBounds(91, 16, 75, 25);
    colour->SetCaption("Colour");
    colour->SetSymbolColor(EwRed);
    auto* combo = new TComboFlat(form);
    combo->SetParent(form);
    combo->SetBounds(174, 18, 130, 21);
    combo->Add("Solid");
    combo->Add("Dotted");
    combo->SetItemIndex(0);
    form->Show();
    app.RunUntilIdle();
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("editor_widgets.png")));
    // The colour button's swatch in its colour; each widget's caption or item in dark ink
    // inside the widget, left of the colour button's swatch.
    const TRect swatch = colour->SymbolRectangle();
    EXPECT_EQ(app.Pixel(colour->Handle(), (swatch.Left + swatch.Right) / 2, (swatch.Top + swatch.Bottom) / 2) &
                  0xFFFFFF,
              EwPainted(EwRed));
    // Counts pixels whose red, green and blue are all below 0x60. Right limits the search, so a
    // swatch or a drop-down arrow at the right end does not count as text.
    auto ink = [&](TWinControl* Control, int Right) {
        int dark = 0;
        // Inside the frame: the widgets' borders are dark too.
        for (int y = 4; y < Control->Height() - 4; ++y)
            for (int x = 4; x < Right - 4; ++x) {
                const std::uint32_t p = app.Pixel(Control->Handle(), x, y);
                dark += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
            }
        return dark;
    };
    EXPECT_GT(ink(plain, plain->Width()), 0) << "\"Button\"";
    EXPECT_GT(ink(colour, swatch.Left - 1), 0) << "\"Colour\"";
    // Half the width is enough for "Solid" and stays clear of the list's right end.
    EXPECT_GT(ink(combo, combo->Width() / 2), 0) << "\"Solid\"";
}
