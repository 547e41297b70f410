// The scroll bar's thumb and the settings object that carries a bar's appearance.
#include <algorithm>

#include "controls/ZEVScrollBar.h"
#include "controls/base/ZEVUxTheme.h"
#include "platform/gfx/Canvas.h"
#include "platform/win/Messages.h"

// ---- TZEVScrollBarThumb ----

TZEVScrollBarThumb::TZEVScrollBarThumb(TZEVScrollBar* Bar) : TZEVCustomPanelFill(Bar), FBar(Bar) {
    // The inherited set is read, trimmed and put back, so its other flags stay. The thumb must
    // neither accept controls dropped on it nor take its name as its caption.
    TControlStyleSet style = ControlStyle();
    style.exclude(csAcceptsControls);
    style.exclude(csSetCaption);
    SetControlStyle(style);
    Bevel()->SetMode(bmStandard);
    Bevel()->SetStandardStyle(lsRaised);
    SetTabStop(false);
    FillObject()->SetStyle(sfBitmap);
}

void TZEVScrollBarThumb::Paint() {
    // The theme handle belongs to the bar and is only borrowed here. With themes off, no handle or
    // no drawing entry point, the panel's own fill and bevel are painted instead.
    if (!FBar->UseXP() || FBar->ThemeHandle() == nullptr || ZEVUxTheme().DrawThemeBackground == nullptr) {
        TZEVCustomPanelFill::Paint();
        return;
    }
    FillControl();
    const bool vertical = FBar->Kind() == skVertical;
    // The first match wins: a disabled thumb draws state 4 even while pressed, and a pressed one
    // draws 3 whether or not the mouse is above it.
    const int state = !Enabled() ? 4 : FPressed ? 3 : MouseAbove() ? 2 : 1;
    const TRect r = ClientRect();
    HDC dc = Canvas()->Handle();
    ZEVUxTheme().DrawThemeBackground(FBar->ThemeHandle(), dc, vertical ? 3 : 2, state, &r, nullptr);
    // The gripper: a 4 x 4 square at the centre, longer along the thumb when it fits.
    TRect grip{r.Width() / 2 - 2, r.Height() / 2 - 2, r.Width() / 2 + 2, r.Height() / 2 + 2};
    // The stretch needs 5 pixels before the grip, so at least 3 remain after it. A vertical thumb
    // 14 high has Top 5 and grows to 3..11; one 12 high has Top 4 and keeps its 4 x 4 square.
    if (vertical && grip.Top >= 5) {
        grip.Top -= 2;
        grip.Bottom += 2;
    } else if (!vertical && grip.Left >= 5) {
        grip.Left -= 2;
        grip.Right += 2;
    }
    ZEVUxTheme().DrawThemeBackground(FBar->ThemeHandle(), dc, vertical ? 9 : 8, 0, &grip, nullptr);
}

void TZEVScrollBarThumb::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TZEVCustomPanelFill::MouseDown(Button, Shift, X, Y);
    // Any button sets the pressed look, not just the left one; MouseUp clears it again for any
    // button.
    FPressed = true;
    Invalidate();
    FBar->ThumbMouseDown(Button, Shift, ToBar(X, Y));
}

void TZEVScrollBarThumb::MouseMove(TShiftState Shift, int X, int Y) {
    TZEVCustomPanelFill::MouseMove(Shift, X, Y);
    // The bar handles the drag, so it gets the point by way of ToBar rather than in the thumb's
    // own coordinates.
    const TPoint p = ToBar(X, Y);
    FBar->MouseMove(Shift, p.X, p.Y);
}

void TZEVScrollBarThumb::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TZEVCustomPanelFill::MouseUp(Button, Shift, X, Y);
    FPressed = false;
    Invalidate();
    const TPoint p = ToBar(X, Y);
    FBar->MouseUp(Button, Shift, p.X, p.Y);
    FBar->ThumbMouseUp(Button);
    // The position event comes last, after the bar has handled both release calls, and for the
    // left button alone.
    if (Button == mbLeft) FBar->ExecuteEvent(scPosition);
}

void TZEVScrollBarThumb::MouseEnter() {
    TZEVCustomPanelFill::MouseEnter();
    // Paint picks its state from MouseAbove(), so entering and leaving both need a repaint.
    Invalidate();
}

void TZEVScrollBarThumb::MouseExit() {
    TZEVCustomPanelFill::MouseExit();
    Invalidate();
}

void TZEVScrollBarThumb::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SETFOCUS) {
        // The bar holds the focus for its thumb.
        FBar->FocusBar();
        return;
    }
    TZEVCustomPanelFill::WndProc(Message);
}

// ---- TZEVScrollBarObject ----

TZEVScrollBarObject::TZEVScrollBarObject()
    : FBack(std::make_unique<TZEVFillObject>()), FBevel(std::make_unique<TZEVBevel>()) {
    FBack->SetStyle(sfBrush);
    FBack->Brush()->SetColor(static_cast<TColor>(0xFF0000));
    FBevel->SetMode(bmStandard);
    FBevel->SetStandardStyle(lsSingleLowered);
    // Hooked up only after the defaults are set, so that construction does not raise Change().
    FBack->OnChange = [this](TObject*) { Change(); };
    FBevel->OnChange = [this](TObject*) { Change(); };
}

TZEVScrollBarObject::~TZEVScrollBarObject() {
    // The handlers capture this object, so they are cut before its members are destroyed.
    FBack->OnChange = nullptr;
    FBevel->OnChange = nullptr;
}

void TZEVScrollBarObject::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TZEVScrollBarObject*>(Source);
    // A null Source fails the cast too and goes to the inherited Assign.
    if (s == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // Both handlers are held back during the copy, so no listener is called while the object is
    // half old and half new.
    const TNotifyEvent back = FBack->OnChange, bevel = FBevel->OnChange;
    FBack->OnChange = nullptr;
    FBevel->OnChange = nullptr;
    FBack->Assign(s->FBack.get());
    FBevel->Assign(s->FBevel.get());
    FBack->OnChange = back;
    FBevel->OnChange = bevel;
    FTransparent = s->FTransparent;
    FCtl3D = s->FCtl3D;
    FParentCtl3D = s->FParentCtl3D;
    FButtonWidth = s->FButtonWidth;
    FSmallChange = s->FSmallChange;
    FLargeChange = s->FLargeChange;
    FAllowMousePos = s->FAllowMousePos;
    FBackStyle = s->FBackStyle;
    FColor = s->FColor;
    FThumbColor = s->FThumbColor;
    FBarWidth = s->FBarWidth;
}

void TZEVScrollBarObject::AssignToScrollBar(TZEVScrollBar* Bar) {
    if (Bar == nullptr) return;
    Bar->SetBack(FBack.get());
    Bar->SetBevel(FBevel.get());
    Bar->SetTransparent(FTransparent);
    Bar->SetCtl3D(FCtl3D);
    // As in the VCL, setting Ctl3D switches ParentCtl3D off, so the stored ParentCtl3D has to
    // follow it.
    Bar->SetParentCtl3D(FParentCtl3D);
    Bar->SetButtonWidth(FButtonWidth);
    Bar->SetSmallChange(FSmallChange);
    Bar->SetLargeChange(FLargeChange);
    Bar->SetAllowMousePos(FAllowMousePos);
    Bar->SetBackStyle(FBackStyle);
    Bar->SetColor(FColor);
    Bar->SetThumbColor(FThumbColor);
    Bar->SetBarWidth(FBarWidth);
}
