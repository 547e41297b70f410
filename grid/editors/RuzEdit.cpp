/*
 * Builds edits with a side button out of nested controls: a speed button that paints itself, a
 * container that turns its mouse release into a click, and the edit that holds the container. A
 * click travels from the speed button through the container's OnClick to the edit's virtual
 * BtnClick, where F4 also arrives; there it either fires an event or opens the unit menu. The
 * chosen unit comes back later as a WM_COMMAND message. Each change of size fits the button first
 * and then the text rectangle, which depends on the button's width.
 */
#include "grid/editors/RuzEdit.h"

#include <algorithm>

#include "grid/VerXPVS.h"
#include "grid/editors/EditSideButton.h"
#include "grid/editors/RuzSpin.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextOut.h"
#include "platform/ui/MenuHandles.h"
#include "platform/win/Input.h"
#include "platform/win/VirtualKeys.h"

// ---- the speed button ----------------------------------------------------------------------

void TZidEdudaZedure::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}

void TZidEdudaZedure::SetIsWinXP(bool Value) {
    FIsWinXP = Value;
    Invalidate();
}

void TZidEdudaZedure::Paint() {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    HDC dc = c->Handle();
    const bool down = State() == bsDown || State() == bsExclusive;
    TRect r(0, 0, Width(), Height());
    const TThemeAPI& api = VerXPVS::ThemeAPI();
    // The theme functions are reached through pointers that may be null; without them the button
    // falls back to the flat or classic face.
    if (FIsWinXP && api.OpenThemeData != nullptr && api.DrawThemeBackground != nullptr) {
        HTHEME theme = api.OpenThemeData(Parent() != nullptr ? Parent()->Handle() : nullptr, u"button");
        api.DrawThemeBackground(theme, dc, 1, down ? 3 : FMouseInside ? 2 : 1, &r, nullptr);
        if (api.CloseThemeData != nullptr) api.CloseThemeData(theme);
    } else if (FFlat) {
        DrawEdge(dc, &r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_SOFT);
        InflateRect(&r, -1, -1);
    } else {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0u));
    }
    TBitmap* glyph = Glyph();
    if (glyph != nullptr && !glyph->Empty()) {
        glyph->SetTransparent(true);
        // Centred, or at 0 when the glyph is too large: a 16-pixel glyph in a 20-pixel button
        // starts at 2, and at 3 while pressed.
        const int x = glyph->Width() < Width() ? (Width() - glyph->Width()) / 2 : 0;
        const int y = glyph->Height() < Height() ? (Height() - glyph->Height()) / 2 : 0;
        c->Draw(x + (down ? 1 : 0), y + (down ? 1 : 0), glyph);
    }
    const String caption = Caption();
    if (!caption.empty()) {
        // A clear brush keeps the text from painting a filled box over the face and the glyph.
        c->Brush()->SetStyle(bsClear);
        c->TextOut(down ? 3 : 2, down ? 3 : 2, caption);
    }
}

void TZidEdudaZedure::WndProc(TMessage& Message) {
    TSpeedButton::WndProc(Message);
    if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
        FMouseInside = Message.Msg == CM_MOUSEENTER;
        Invalidate();
    }
}

// ---- the button container ------------------------------------------------------------------

TRuzEditButton::TRuzEditButton(TComponent* AOwner) : TWinControl(AOwner) {
    TControlStyleSet style = ControlStyle();
    style.exclude(csAcceptsControls).exclude(csSetCaption).include(csOpaque).include(csFramed);
    SetControlStyle(style);
    FButton = new TZidEdudaZedure(this);
    FButton->SetVisible(true);
    FButton->SetEnabled(true);
    FButton->SetCaption("");
    FButton->SetParent(this);
    // The container listens for the button's mouse release instead of its click, so ButtonMouseUp
    // can check which mouse button it was.
    FButton->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        ButtonMouseUp(Sender, Button, Shift, X, Y);
    };
    SetBounds(0, 0, 20, 25);
}

void TRuzEditButton::SetFlat(bool Value) {
    FFlat = Value;
    FButton->SetFlat(Value);
}

// Raises W to at least 15 and reports it back, so a requested width of 10 becomes 15. While the
// control is loading, sizes pass unchanged and Loaded does the fitting afterwards.
void TRuzEditButton::FitButton(int& W, int H) {
    if (FButton == nullptr || IsLoading()) return;
    W = std::max(W, 15);
    FButton->SetBounds(0, 0, W, H);
}

void TRuzEditButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    int w = AWidth;
    // Fitting comes first, so that the container itself also gets the corrected width.
    FitButton(w, AHeight);
    TWinControl::SetBounds(ALeft, ATop, w, AHeight);
}

void TRuzEditButton::Loaded() {
    TWinControl::Loaded();
    int w = Width();
    FitButton(w, Height());
}

void TRuzEditButton::WndProc(TMessage& Message) {
    TWinControl::WndProc(Message);
    if (Message.Msg == WM_SIZE) {
        int w = Width();
        FitButton(w, Height());
    }
}

void TRuzEditButton::ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft || Sender != FButton) return;
    // The handler runs before the focus moves, so whatever it does is finished by then.
    if (OnClick) OnClick(this);
    if (FFocusControl != nullptr && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
        FFocusControl->SetFocus();
    else if (TabStop() && !Focused() && CanFocus())
        SetFocus();
}

// ---- the edit with a button ----------------------------------------------------------------

TRuzEditBtn::TRuzEditBtn(TComponent* AOwner) : TCustomEdit(AOwner) {
    FButton = new TRuzEditButton(this);
    EditSideButton::Attach(*this, FButton, 18, 18);
    // Goes through the virtual BtnClick, so a derived edit can replace the action without touching
    // OnClick.
    FButton->OnClick = [this](TObject* Sender) { BtnClick(Sender); };
}

void TRuzEditBtn::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    // Windows honours EM_SETRECTNP only in multiline edits, and SetEditRect depends on it.
    // WS_CLIPCHILDREN keeps the edit from painting over its child windows.
    Params.Style |= DWORD(ES_MULTILINE) | DWORD(WS_CLIPCHILDREN);
    if (FRightAlign) Params.Style |= ES_RIGHT;
}

void TRuzEditBtn::CreateWnd() {
    TCustomEdit::CreateWnd();
    // A new window starts with a default text rectangle, so it must be set again after each
    // creation, including the one SetRightAlign causes.
    SetEditRect();
}

void TRuzEditBtn::SetEditRect() {
    if (!HandleAllocated()) return;
    const int margin = BorderStyle() == bsNone ? 2 : 1;
    // With a client width of 100, a button of 18, a unit of 20 and a margin of 1, the text runs
    // from 1 to 100 - 18 - 20 - 3 = 59. PaintWindow of the unit edit uses the same sum for the
    // unit's left edge, so the two must change together.
    TRect loc(margin, margin, ClientWidth() - FButton->Width() - FUnitSize - 3, ClientHeight() + 1);
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&loc));
}

int TRuzEditBtn::GetMinHeight() {
    int h0 = 0, h1 = 0;
    SpinText::FontHeights(Font(), h0, h1);
    // With heights h0 = 16 and h1 = 13 this gives 13 + 13 / 4 = 16.
    return h1 + std::min(h0, h1) / 4;
}

void TRuzEditBtn::SetButtonWidth(int Value) {
    FButtonWidth = Value;
    FButton->SetWidth(Value);
}

void TRuzEditBtn::SetRightAlign(bool Value) {
    if (Value == FRightAlign) return;
    FRightAlign = Value;
    // Alignment is a style applied in CreateParams, so an existing window has to be made anew;
    // otherwise the flag waits for the first creation.
    if (HandleAllocated()) RecreateWnd();
}

void TRuzEditBtn::SetIsWinXP(bool Value) {
    FIsWinXP = Value;
    FButton->Button()->SetIsWinXP(Value);
}

void TRuzEditBtn::BtnClick(TObject* Sender) {
    if (OnClickBtn) OnClickBtn(Sender);
}

void TRuzEditBtn::KeyDown(Word& Key, TShiftState Shift) {
    TCustomEdit::KeyDown(Key, Shift);
    // Tested after the inherited call, so a key handler that sets Key to 0 prevents the click.
    if (Key == VK_F4) BtnClick(this);
}

void TRuzEditBtn::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR:
        if (!FEditorEnabled) return;
        break;
    case WM_CUT:
    case WM_PASTE:
        if (!FEditorEnabled || ReadOnly()) return;
        break;
    case CM_ENTER:
        // Entering with a mouse click selects nothing here, which leaves the caret to the click.
        if (AutoSelect() && !ControlState().contains(csLButtonDown)) SelectAll();
        break;
    case WM_SIZE: {
        // The inherited handling goes first, so the fitting sees the new size; the return keeps
        // the message from being handled twice.
        TCustomEdit::WndProc(Message);
        EditSideButton::FitAfterResize(*this, FButton, GetMinHeight());
        SetEditRect();
        return;
    }
    default:
        break;
    }
    TCustomEdit::WndProc(Message);
}

// ---- the unit edit -------------------------------------------------------------------------

TRuzUnitEditBtn::TRuzUnitEditBtn(TComponent* AOwner) : TRuzEditBtn(AOwner) {
    FUnitSize = 20;
    SetRightAlign(true);
}

void TRuzUnitEditBtn::SetUnits(TStrings* Value) {
    // The strings are copied, so the caller keeps its own list; null leaves the units as they are.
    if (Value != nullptr) FUnits.Assign(Value);
}

void TRuzUnitEditBtn::SetUnitID(const String& Value) {
    FUnitID = Value;
    Invalidate();
}

void TRuzUnitEditBtn::SetUnitSize(int Value) {
    FUnitSize = Value;
    SetEditRect();
    Invalidate();
}

TPoint TRuzUnitEditBtn::UnitMenuPoint() { return ClientToScreen({ClientWidth() - 15, ClientHeight()}); }

void TRuzUnitEditBtn::BtnClick(TObject*) {
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < FUnits.Count(); ++i)
        AppendMenu(menu, MF_STRING, static_cast<UINT_PTR>(i + 1), FUnits[i].c_str());
    const TPoint at = UnitMenuPoint();
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.X, at.Y, 0, Handle(), nullptr);
    DestroyMenu(menu);
}

void TRuzUnitEditBtn::WndProc(TMessage& Message) {
    if (Message.Msg == WM_COMMAND && Message.LParam == 0 && Message.WParamHi() == 0) {
        // Only a command of the unit menu picks a unit: the edit's own notifications
        // come here too and carry no item number.
        const int id = Message.WParamLo();
        if (id >= 1 && id <= FUnits.Count()) SetUnitID(FUnits[id - 1]);
    }
    TRuzEditBtn::WndProc(Message);
}

void TRuzUnitEditBtn::PaintWindow(HDC DC) {
    TRuzEditBtn::PaintWindow(DC);
    TRect r;
    // Begins where the text rectangle ends: 100 - 18 - 20 - 3 = 59, so a unit 20 wide reaches to
    // 79.
    r.Left = ClientWidth() - Button()->Width() - FUnitSize - 3;
    r.Right = r.Left + FUnitSize;
    r.Top = 2;
    r.Bottom = ClientHeight();
    HGDIOBJ saved = SelectObject(DC, Font()->Handle());
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, ColorToRGB(Font()->Color()));
    DrawText(DC, FUnitID.c_str(), static_cast<int>(FUnitID.size()), &r, DT_EDITCONTROL);
    // The previous font goes back in because the DC belongs to the caller.
    SelectObject(DC, saved);
}
