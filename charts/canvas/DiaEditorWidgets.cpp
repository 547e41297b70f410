// The editor widgets: the symbol button, the colour button with the colour dialog and
// the flat drop-down list.
#include "charts/canvas/DiaEditorWidgets.h"

#include <memory>

#include "charts/canvas/DiaCanvasUnit.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"

namespace {

// Sets a control state for as long as it lives.
struct TControlStateScope {
    TControl* Control;
    TControlStateItem Item;
    TControlStateScope(TControl* AControl, TControlStateItem AItem) : Control(AControl), Item(AItem) {
        TControlState state = Control->ControlState();
        state.include(Item);
        Control->SetControlState(state);
    }
    // Clears Item whatever it was before, also when an exception leaves the scope, so scopes for
    // the same item on one control must not be nested.
    ~TControlStateScope() {
        TControlState state = Control->ControlState();
        state.exclude(Item);
        Control->SetControlState(state);
    }
};

// A platform canvas on a device context it lets go of when it ends.
struct TBorrowedDCCanvas {
    TCanvas Canvas;
    explicit TBorrowedDCCanvas(HDC DC) { Canvas.SetHandle(DC); }
    ~TBorrowedDCCanvas() { Canvas.SetHandle(nullptr); }
};

}  // namespace

// ---- TDiaButton

TDiaButton::TDiaButton(TComponent* AOwner) : TButton(AOwner) { SetBounds(Left(), Top(), 75, 25); }

// Instance is not owned: it must outlive the link or be unlinked with null, because TButtonColor
// reads the property through it when painting. Both pointers are needed for the property to be
// used, so an empty name leaves the colour button on its own FColor.
void TDiaButton::LinkProperty(TObject* Instance, const String& PropName) {
    FInstance = Instance;
    if (Instance == nullptr) {
        FInfo = nullptr;
        return;
    }
    FInfo = PropName.empty() ? nullptr : GetPropInfo(Instance, PropName);
    Invalidate();
}

TRect TDiaButton::SymbolRectangle() {
    const Integer w = Width(), h = Height();
    // A 75 by 25 button gives h / 4 = 6 and so the box 56, 7, 69, 19; what the division drops goes
    // to the top margin.
    return {w - 19, h - (h / 4) * 3, w - 6, h - h / 4};
}

void TDiaButton::PaintWindow(HDC DC) {
    TButton::PaintWindow(DC);
    // Declared before the chart canvas so that it is destroyed after it: the chart canvas is given
    // its address, and the device context is let go of last.
    TBorrowedDCCanvas platformCanvas(DC);
    TDiaCanvas3D canvas;
    canvas.SetCanvas(&platformCanvas.Canvas);
    DrawSymbol(&canvas);
}

void TDiaButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT: {
        TControlStateScope custom(this, csCustomPaint);
        TButton::WndProc(Message);
        return;
    }
    case CM_TEXTCHANGED:
        TButton::WndProc(Message);
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        TButton::WndProc(Message);
        Repaint();
        return;
    default:
        TButton::WndProc(Message);
    }
}

// ---- TButtonColor

TColor TButtonColor::GetSymbolColor() {
    if (GetColorProc) return GetColorProc();
    if (FInstance != nullptr && FInfo != nullptr)
        return TColor(ColorToRGB(TColor(GetOrdProp(FInstance, FInfo))));
    return FColor;
}

void TButtonColor::SetSymbolColor(TColor Value) {
    if (FInstance != nullptr && FInfo != nullptr) SetOrdProp(FInstance, FInfo, Value);
    else FColor = Value;
}

void TButtonColor::DrawSymbol(TCanvas3D* ACanvas) {
    const TColor colour = GetSymbolColor();
    if (colour == clNone) return;
    ACanvas->Brush()->SetColor(colour);
    if (!Enabled()) ACanvas->Pen()->SetStyle(psClear);
    ACanvas->Rectangle(SymbolRectangle());
}

void TButtonColor::Click() {
    // For a linked property this is an RGB value, so a property holding a system colour such as
    // clBtnFace keeps it when the dialog is cancelled or the same shade is chosen: EditColorDialog
    // then returns false and nothing is written.
    TColor colour = GetSymbolColor();
    if (!EditColorDialog(this, colour)) return;
    SetSymbolColor(colour);
    Repaint();
    TDiaButton::Click();
}

// ---- colour dialog

TColor EditColor(TComponent* AOwner, TColor AColor) {
    auto dialog = std::make_unique<TColorDialog>(AOwner);
    dialog->SetColor(AColor);
    // The list is made on first use and shared by the later calls; a cancelled dialog leaves it as
    // it was, since it is refilled only after Execute succeeds.
    if (DiaCustomEditColors == nullptr) DiaCustomEditColors = new TStringList;
    for (int t = 0; t < DiaCustomEditColors->Count(); ++t)
        dialog->CustomColors().push_back(DiaCustomEditColors->Strings(t));
    if (!dialog->Execute()) return AColor;
    DiaCustomEditColors->Clear();
    for (const String& entry : dialog->CustomColors()) DiaCustomEditColors->Add(entry);
    return dialog->Color();
}

bool EditColorDialog(TComponent* AOwner, TColor& AColor) {
    const TColor chosen = EditColor(AOwner, AColor);
    if (chosen == AColor) return false;
    AColor = chosen;
    return true;
}

// ---- TComboFlat

TComboFlat::TComboFlat(TComponent* AOwner) : TComboBox(AOwner) {
    SetHeight(21);
    SetItemHeight(13);
    SetStyle(csDropDownList);
}

String TComboFlat::CurrentItem() {
    const int index = ItemIndex();
    return index >= 0 ? Items()->Strings(index) : String();
}

TObject* TComboFlat::SelectedObject() {
    const int index = ItemIndex();
    return index >= 0 ? Items()->Objects(index) : nullptr;
}

Integer TComboFlat::DropDownWidth() {
    // The width is kept by the window and not in a field, so the window must exist before the
    // message is sent.
    HandleNeeded();
    return Integer(SendMessage(Handle(), CB_GETDROPPEDWIDTH, 0, 0));
}

void TComboFlat::SetDropDownWidth(Integer Value) {
    HandleNeeded();
    SendMessage(Handle(), CB_SETDROPPEDWIDTH, WPARAM(Value), 0);
}

void TComboFlat::DrawFlatFrame() {
    TControlCanvas canvas;
    canvas.SetControl(this);
    canvas.Pen()->SetColor(clBtnFace);
    // With a clear brush the rectangles draw outlines only, so what the base class painted inside
    // them stays visible.
    canvas.Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    canvas.Rectangle(r);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    canvas.Rectangle(r);
    canvas.Pen()->SetColor(clWindow);
    canvas.Rectangle(TRect{r.Right - GetSystemMetrics(SM_CXSIZE) - 2, r.Top + 1, r.Right, r.Bottom - 1});
    canvas.MoveTo(r.Right - 2, r.Top);
    canvas.LineTo(r.Right - 2, r.Bottom);
}

void TComboFlat::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT:
        // The frame goes over what the base class has just painted; the other order would hide it.
        TComboBox::WndProc(Message);
        if (!FMouseInControl && !Focused()) DrawFlatFrame();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_FOCUSCHANGED:
        TComboBox::WndProc(Message);
        // Set before Repaint, as the paint it causes reads it to decide on the flat frame.
        FMouseInControl = Message.Msg == CM_MOUSEENTER;
        Repaint();
        return;
    default:
        TComboBox::WndProc(Message);
    }
}
