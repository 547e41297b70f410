/*
 * Builds the port dialog in code and turns the user's choice back into a port number. The
 * constructor creates the controls through two placing helpers, one of which also paints the
 * button pictures, and hooks FormCreate to the creation event. The list stays empty until that
 * event, when FormCreate probes the port numbers one by one and adds those that answer. Both
 * result methods read the combo box's text, so the "COM%d" written by FormCreate and the parsing
 * in SelectedComNum have to stay in step.
 */
#include "serial/SioSelComForm.h"

#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/Panels.h"
#include "serial/SioSelCom.h"

namespace {

// The highest port number the dialog offers.
constexpr Cardinal kHighestListedPort = 50;

enum class TMark { Check, Cross };

// A button glyph of two pictures side by side: the mark in its colour for the enabled
// button, and an embossed grey one for the disabled button. The olive background is
// the transparent colour.
void DrawTwoGlyphs(TBitmap* Bitmap, TMark Mark) {
    const int s = 16;
    Bitmap->SetSize(2 * s, s);
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clOlive);
    c->FillRect(TRect(0, 0, 2 * s, s));
    // The points are given inside one 16 by 16 picture; dx and dy shift the whole mark, so dx = 16
    // draws it in the right half.
    auto stroke = [&](int dx, int dy, TColor colour) {
        c->Pen()->SetColor(colour);
        c->Pen()->SetWidth(2);
        if (Mark == TMark::Check) {
            c->Polyline({TPoint{dx + 3, dy + 8}, TPoint{dx + 6, dy + 11}, TPoint{dx + 13, dy + 4}});
        } else {
            c->Polyline({TPoint{dx + 4, dy + 4}, TPoint{dx + 12, dy + 12}});
            c->Polyline({TPoint{dx + 12, dy + 4}, TPoint{dx + 4, dy + 12}});
        }
        c->Pen()->SetWidth(1);
    };
    stroke(0, 0, Mark == TMark::Check ? clGreen : clRed);
    // White goes first, one pixel right and down, and grey then covers most of it; the white left
    // showing makes the embossed edge. In the other order the grey mark would be partly painted
    // over.
    stroke(s + 1, 1, clWhite);
    stroke(s, 0, clGray);
}

// The form is both owner and parent: as owner it frees the control, as parent it displays it, so
// callers keep plain pointers and delete nothing.
template <class T>
T* Place(TComSelectForm* Form, const char* Name, int Left, int Top, int Width, int Height) {
    auto* control = new T(Form);
    control->SetName(Name);
    control->SetParent(Form);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}

TBitBtn* PlaceButton(TComSelectForm* Form, const char* Name, int Left, const char* Caption, TModalResult Result,
                     int TabOrder, TMark Mark) {
    auto* button = Place<TBitBtn>(Form, Name, Left, 95, 85, 27);
    button->SetCaption(Caption);
    button->SetModalResult(Result);
    button->SetTabOrder(TabOrder);
    // This bitmap lives only until the function returns.
    TBitmap glyph;
    DrawTwoGlyphs(&glyph, Mark);
    button->SetGlyph(&glyph);
    // Tells the button that the 32 pixel wide bitmap holds two pictures and is not one wide one.
    button->SetNumGlyphs(2);
    return button;
}

}  // namespace

TComSelectForm::TComSelectForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Select Port");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    Font()->SetColor(clBlack);
    SetClientWidth(220);
    SetClientHeight(131);
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };

    // Built as a form description is read: the controls inside the loading bracket.
    BeginLoading();
    Label1 = Place<TLabel>(this, "Label1", 18, 14, 0, 0);
    Label1->SetCaption("The configured serial port is not valid.");
    Label2 = Place<TLabel>(this, "Label2", 18, 30, 0, 0);
    Label2->SetCaption("Please choose another port.");
    Bevel1 = Place<TBevel>(this, "Bevel1", 8, 8, 201, 42);
    PortsComboBox = Place<TComboBox>(this, "PortsComboBox", 8, 64, 201, 21);
    // This style lets the user pick an entry but not type one, so the text is an entry of the list
    // or empty.
    PortsComboBox->SetStyle(csDropDownList);
    // The list comes last in the tab order, after OK (0) and Cancel (1), although it is created
    // before them.
    PortsComboBox->SetTabOrder(2);
    OkBtn = PlaceButton(this, "OkBtn", 8, "OK", mrOk, 0, TMark::Check);
    OkBtn->SetDefault(true);
    AbortBtn = PlaceButton(this, "AbortBtn", 124, "Cancel", mrCancel, 1, TMark::Cross);
    EndLoading();
}

// Each probe opens a device, so the dialog waits here for all fifty. Entries are added to what the
// list already holds.
void TComSelectForm::FormCreate(TObject*) {
    for (Cardinal number = 1; number <= kHighestListedPort; ++number)
        if (IsPortAvailable(number)) PortsComboBox->Items()->Add(Format("COM%d", static_cast<int>(number)));
    PortsComboBox->SetItemIndex(0);
}

String TComSelectForm::SelectedCom() { return PortsComboBox->Text(); }

// The text after "COM".
Integer TComSelectForm::SelectedComNum() {
    // Copy counts from 1, so position 4 is the first digit. For "COM12" the count is 5, more than
    // the two characters left, and the result is "12".
    const String com = SelectedCom();
    return StrToInt(Copy(com, 4, static_cast<Integer>(com.size())));
}
