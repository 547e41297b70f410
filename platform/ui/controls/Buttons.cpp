/*
 * Push buttons painted and driven by the control itself, and a variant that adds a glyph and
 * ready-made kinds. Mouse, space bar, hot key, Enter, Escape and BM_CLICK all end in Click, which
 * sets the form's modal result before the base class's Click runs. FPushed holds the pressed look,
 * while FTracking and FSpaceDown remember whether a press began on this button. Painting runs from
 * PaintWindow to Paint, which draws the frame, and on to PaintFace, which TBitBtn overrides to
 * place its glyph beside the caption.
 */
#include "platform/ui/controls/Buttons.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/Hotkeys.h"
#include "platform/gfx/TextOut.h"
#include "platform/ui/Forms.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csSetCaption, csDoubleClicks, csCaptureMouse});
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
}

void TButton::SetDefault(bool Value) {
    if (FDefault == Value) return;
    FDefault = Value;
    // The buttons of the form settle again which one Enter presses.
    if (TCustomForm* form = GetParentForm(); form != nullptr && HandleAllocated())
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
    Invalidate();
}

void TButton::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// FActive remembers the style last asked for, so that repeated focus changes send nothing. The
// message comes back to BM_SETSTYLE in WndProc, which rewrites the window style and repaints.
void TButton::SetButtonStyle(bool ADefault) {
    if (ADefault == FActive) return;
    FActive = ADefault;
    if (HandleAllocated()) SendMessage(Handle(), BM_SETSTYLE, ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

// Looks at the live window style, so a style changed from outside counts. HandleAllocated is
// tested first because Handle() would create the window.
bool TButton::OwnerDrawn() {
    return HandleAllocated() && (static_cast<DWORD>(GetWindowLong(Handle(), GWL_STYLE)) & BS_TYPEMASK) == BS_OWNERDRAW;
}

// An owner-drawn button draws nothing itself; it fills in a drawing request as a system button
// would. The request may live on the stack because SendMessage returns after it has been handled.
void TButton::PaintWindow(HDC DC) {
    if (!OwnerDrawn()) {
        TCustomControl::PaintWindow(DC);
        return;
    }
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_BUTTON;
    d.CtlID = static_cast<UINT>(GetWindowLong(Handle(), GWL_ID));
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = (FPushed ? UINT(ODS_SELECTED) : 0u) | (Focused() ? UINT(ODS_FOCUS) : 0u) |
                  (Enabled() ? 0u : UINT(ODS_DISABLED));
    d.hwndItem = Handle();
    d.hDC = DC;
    d.rcItem = ClientRect();
    // The window asks its parent, whose control hands the request back as CN_DRAWITEM.
    HWND parent = GetParent(Handle());
    if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    else Perform(CN_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

void TButton::Click() {
    // Set before the base Click, so that code run by the click finds the result in place and can
    // still change it.
    if (FModalResult != mrNone)
        if (TCustomForm* form = GetParentForm()) form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

void TButton::SetPushed(bool Value) {
    // MouseMove calls this for each movement during a press; the test keeps it from repainting
    // each time.
    if (FPushed == Value) return;
    FPushed = Value;
    Invalidate();
}

// Tells which button Enter presses: the focused one, or the default button as long as no other
// TButton is the active control. With the focus in an edit field the default button still
// qualifies.
bool TButton::ShowsAsDefault() {
    if (Focused()) return true;
    if (!FDefault) return false;
    TCustomForm* form = GetParentForm();
    auto* active = form != nullptr ? dynamic_cast<TButton*>(form->ActiveControl()) : nullptr;
    return active == nullptr || active == this;
}

void TButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    HDC dc = c->Handle();
    if (ShowsAsDefault()) {
        // The default button's black ring.
        c->Brush()->SetColor(clWindowFrame);
        c->FrameRect(r);
        // Each border drawn shrinks r, so that PaintFace gets just the area left inside.
        InflateRect(&r, -1, -1);
    }
    if (FPushed) {
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect(r);
        InflateRect(&r, -1, -1);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(r);
    } else {
        // DFCS_ADJUSTRECT makes the call reduce r to the inside of the frame, as InflateRect does
        // in the pressed branch.
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    }
    PaintFace(c, r, FPushed);
    if (Focused()) {
        TRect f = ClientRect();
        InflateRect(&f, -4, -4);
        c->DrawFocusRect(f);
    }
}

void TButton::PaintFace(TCanvas* Canvas, TRect Face, bool Down) {
    // The caption moves one pixel right and down with the pressed button.
    if (Down) OffsetRect(&Face, 1, 1);
    Canvas->SetFont(Font());
    DrawButtonCaption(Canvas, Caption(), Face, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled());
}

void TButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    // The BM_ messages are answered here, so code that treats the window as a standard button can
    // press it, query it or click it.
    case BM_SETSTATE:
        SetPushed(Message.WParam != 0);
        Message.Result = 0;
        return;
    case BM_GETSTATE:
        Message.Result = (FPushed ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0);
        return;
    case BM_CLICK:
        Click();
        return;
    case BM_SETSTYLE: {
        // The kind of button in the style's low bits; a true LParam redraws.
        DWORD style = static_cast<DWORD>(GetWindowLong(Handle(), GWL_STYLE));
        SetWindowLong(Handle(), GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (Message.WParam & BS_TYPEMASK)));
        if (Message.LParam != 0) Invalidate();
        Message.Result = 0;
        return;
    }
    case CM_FOCUSCHANGED: {
        // A focused button is the one Enter presses; with the focus elsewhere the default button is.
        auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
        // With the focus on another button this gives false even for the default button; with the
        // focus on something else, or nowhere, FDefault decides.
        SetButtonStyle(dynamic_cast<TButton*>(focused) != nullptr ? focused == this : FDefault);
        break;
    }
    case WM_GETDLGCODE:
        Message.Result = ShowsAsDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
        return;
    case CM_DIALOGKEY: {
        // Enter for the default button (or the focused one), Escape for the cancel button.
        const Word key = static_cast<Word>(Message.WParam);
        if (((key == VK_RETURN && ShowsAsDefault()) || (key == VK_ESCAPE && FCancel)) && Enabled() && Visible()) {
            Click();
            // A nonzero Result ends the parent's Broadcast, so one key presses one button.
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_DIALOGCHAR:
        if (Enabled() && Visible() && IsHotkey(static_cast<Word>(Message.WParam), Caption())) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    // The base class goes first and the repaint follows, so that painting finds the new focus,
    // text, font or enabled state.
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
        Invalidate();
        break;
    }
}

void TButton::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Tested after the base class has run, since Key is passed by reference and may have been
    // changed there.
    if (Key == VK_SPACE) {
        FSpaceDown = true;
        SetPushed(true);
    }
}

void TButton::KeyUp(Word& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    // A space released here counts only if it was also pressed here, not when the focus arrived
    // with the key already down.
    if (Key == VK_SPACE && FSpaceDown) {
        FSpaceDown = false;
        SetPushed(false);
        Click();
    }
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus()) SetFocus();
    // From here until the left button is released, MouseMove lets the button spring up when the
    // pointer leaves and sink again when it returns.
    FTracking = true;
    SetPushed(true);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FTracking) SetPushed(X >= 0 && Y >= 0 && X < Width() && Y < Height());
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Worked out before FTracking is cleared below. The press must have begun on this button and
    // the release must lie inside it: in a button 75 wide, X of 74 clicks and 75 does not.
    const bool click = FTracking && Button == mbLeft && X >= 0 && Y >= 0 && X < Width() && Y < Height();
    if (Button == mbLeft) {
        FTracking = false;
        SetPushed(false);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Comes last, after the pressed look is gone and the base class has seen the release, because
    // a click can run arbitrary code.
    if (click) Click();
}

// ---- glyph buttons ------------------------------------------------------------------------------

namespace {

struct TKindInfo {
    const char* Caption;
    TModalResult Result;
};

// Help and Close carry mrNone, so they do not end a modal form through a result; for Close,
// TBitBtn::Click closes the form. Kinds not listed get an empty caption.
TKindInfo KindInfo(TBitBtnKind Kind) {
    switch (Kind) {
    case bkOK: return {"OK", mrOk};
    case bkCancel: return {"Отмена", mrCancel};
    case bkHelp: return {"&Справка", mrNone};
    case bkYes: return {"&Да", mrYes};
    case bkNo: return {"&Нет", mrNo};
    case bkClose: return {"&Закрыть", mrNone};
    case bkAbort: return {"Прервать", mrAbort};
    case bkRetry: return {"&Повторить", mrRetry};
    case bkIgnore: return {"&Пропустить", mrIgnore};
    case bkAll: return {"&Все", mrAll};
    default: return {"", mrNone};
    }
}

// The kind's picture, drawn on an olive background that is its transparent colour.
void DrawKindGlyph(TBitBtnKind Kind, TBitmap* Bitmap) {
    const int s = 18;
    Bitmap->SetSize(s, s);
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetColor(clOlive);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(TRect(0, 0, s, s));
    // Draws a line three pixels wide through the points, then puts the pen back to width 1 for
    // whatever is drawn next.
    auto thick = [&](TColor colour, std::initializer_list<TPoint> pts) {
        c->Pen()->SetColor(colour);
        c->Pen()->SetWidth(3);
        std::vector<TPoint> v(pts);
        c->Polyline(v.data(), static_cast<int>(v.size()));
        c->Pen()->SetWidth(1);
    };
    switch (Kind) {
    case bkOK:
    case bkYes: thick(clGreen, {{3, 9}, {7, 13}, {15, 4}}); break;
    case bkAll:
        thick(clGreen, {{1, 9}, {4, 12}, {10, 4}});
        thick(clGreen, {{7, 9}, {10, 12}, {16, 4}});
        break;
    case bkCancel:
    case bkNo:
    case bkAbort:
        thick(clRed, {{4, 4}, {14, 14}});
        thick(clRed, {{14, 4}, {4, 14}});
        break;
    case bkRetry:
        c->Pen()->SetColor(clGreen);
        c->Pen()->SetWidth(2);
        c->Arc(3, 3, 15, 15, 15, 9, 9, 3);
        c->Pen()->SetWidth(1);
        thick(clGreen, {{12, 2}, {9, 3}, {12, 6}});
        break;
    case bkIgnore: thick(clNavy, {{3, 9}, {15, 9}}); thick(clNavy, {{11, 5}, {15, 9}, {11, 13}}); break;
    case bkHelp: {
        // A clear brush keeps the letter from painting a box behind it over the transparent
        // colour.
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetStyle(TFontStyles{fsBold});
        c->Font()->SetColor(clNavy);
        c->TextOut(5, 2, "?");
        break;
    }
    case bkClose: {
        c->Brush()->SetColor(clMaroon);
        c->FillRect(TRect(4, 2, 13, 16));
        c->Brush()->SetColor(clYellow);
        c->FillRect(TRect(10, 8, 12, 10));
        break;
    }
    default: break;
    }
}

}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
    FGlyph.OnChange = [this](TObject*) { Invalidate(); };
}

// FGlyph is destroyed after this body, so the hook is removed first and cannot call Invalidate on
// a control that is half gone.
TBitBtn::~TBitBtn() { FGlyph.OnChange = nullptr; }

// A kind sets caption, modal result, default and cancel roles and picture in one go, overwriting
// what was there. bkCustom is merely recorded and leaves them as they are.
void TBitBtn::SetKind(TBitBtnKind Value) {
    FKind = Value;
    if (Value == bkCustom) return;
    const TKindInfo info = KindInfo(Value);
    SetCaption(info.Caption);
    SetModalResult(info.Result);
    SetDefault(Value == bkOK || Value == bkYes);
    SetCancel(Value == bkCancel || Value == bkNo);
    TBitmap glyph;
    DrawKindGlyph(Value, &glyph);
    // Goes to the glyph object directly, because this class's own SetGlyph would turn FKind back
    // into bkCustom. The local bitmap may go afterwards, since its contents are copied.
    FGlyph.SetGlyph(&glyph);
    FGlyph.SetNumGlyphs(1);
}

void TBitBtn::SetGlyph(TBitmap* Value) {
    FGlyph.SetGlyph(Value);
    // A picture of one's own makes the button custom; caption and modal result stay, but Click no
    // longer treats it as bkClose.
    FKind = bkCustom;
}

void TBitBtn::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}
void TBitBtn::SetMargin(int Value) {
    FMargin = Value;
    Invalidate();
}
void TBitBtn::SetSpacing(int Value) {
    FSpacing = Value;
    Invalidate();
}

// A Close button closes its form and then runs the base Click, passing over TButton::Click and its
// modal result. Without a form it behaves like an ordinary button.
void TBitBtn::Click() {
    if (FKind == bkClose) {
        if (TCustomForm* form = GetParentForm()) {
            form->Close();
            TCustomControl::Click();
            return;
        }
    }
    TButton::Click();
}

void TBitBtn::PaintFace(TCanvas* Canvas, TRect Face, bool Down) {
    Canvas->SetFont(Font());
    const String& caption = Caption();
    TSize text{0, 0};
    if (!caption.empty()) {
        TRect m(0, 0, Face.Width(), 0);
        // DT_CALCRECT measures the text without drawing it, with the font set above. An empty
        // caption keeps the size 0, which makes Layout drop the spacing.
        DrawText(Canvas->Handle(), caption.c_str(), static_cast<int>(caption.size()), &m, DT_SINGLELINE | DT_CALCRECT);
        text = {m.Width(), m.Height()};
    }
    TPoint glyphAt;
    TRect textRect;
    FGlyph.Layout(Face, text, FLayout, FMargin, FSpacing, glyphAt, textRect);
    // The shift comes after Layout, so glyph and caption move together and keep their distance.
    if (Down) {
        ++glyphAt.X;
        ++glyphAt.Y;
        OffsetRect(&textRect, 1, 1);
    }
    // Disabled takes precedence over pressed.
    FGlyph.Draw(Canvas, glyphAt, !Enabled() ? bsDisabled : Down ? bsDown : bsUp);
    if (!caption.empty()) DrawButtonCaption(Canvas, caption, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled());
}
