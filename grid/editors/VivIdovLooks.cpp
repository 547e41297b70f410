// The stand-alone spin edit: construction, layout, the caption label, the flat and
// transparent looks, and the messages that drive them.
#include <algorithm>

#include "grid/RUZXPVS.h"
#include "grid/editors/EditSideButton.h"
#include "grid/editors/VivIdov.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Pens.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

// ---- the arrow buttons ---------------------------------------------------------------------

VivIdov::TRidUzaraRizerEduroz::TRidUzaraRizerEduroz(TComponent* AOwner) : ::TRidUzaraRizerEduroz(AOwner) {
    OSVERSIONINFO version;
    GetVersionEx(&version);
    // The minor version counts only for major version 5: 5.0 fails, 5.1 passes, and 6.0 passes on
    // its major version alone.
    FIsWinXP = version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
    FMouseInside = false;
}

bool VivIdov::TRidUzaraRizerEduroz::PaintsThemed() {
    const TThemeAPI& api = Themes();
    // The function pointer is tested before the call, so an incomplete theme table means unthemed
    // painting, not a call through null.
    return FIsWinXP && api.Loaded && api.IsThemeActive != nullptr && api.IsThemeActive();
}

const TThemeAPI& VivIdov::TRidUzaraRizerEduroz::Themes() { return RUZXPVS::ThemeAPI(); }

// The factory passed to the base class makes it build the pair from this edit's own button class.
TVivIdovButton::TVivIdovButton(TComponent* AOwner)
    : TRuzSpinButton(AOwner, "VivIdovUp", "VivIdovDown",
                     [](TComponent* Owner) -> ::TRidUzaraRizerEduroz* { return new VivIdov::TRidUzaraRizerEduroz(Owner); }) {}

// ---- construction and layout -----------------------------------------------------------------

TVivIdovEdit::TVivIdovEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    FButton = new TVivIdovButton(this);
    EditSideButton::Attach(*this, FButton, 15, 17);
    // The clicks go through the virtual UpClick and DownClick, so a descendant's overrides answer
    // the mouse as well as the keys.
    FButton->OnUpClick = [this](TObject* Sender) { UpClick(Sender); };
    FButton->OnDownClick = [this](TObject* Sender) { DownClick(Sender); };
    // Callers can change the font through the pointer LabelFont() returns; this handler is what
    // carries such a change to the label.
    FLabelFont.OnChange = [this](TObject*) { UpdateLabel(); };
}

// The font member outlives the destructor body, so its handler, which holds this edit's pointer,
// is taken off first.
TVivIdovEdit::~TVivIdovEdit() { FLabelFont.OnChange = nullptr; }

void TVivIdovEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    SpinText::EditParams(Params, FEditAlign);
}

void TVivIdovEdit::CreateWnd() {
    TCustomMaskEdit::CreateWnd();
    // The text rectangle belongs to the window handle and is lost with it, so each new window
    // needs it set again.
    SetEditRect();
}

void TVivIdovEdit::SetEditRect() {
    if (!HandleAllocated()) return;
    const int margin = BorderStyle() == bsNone ? 2 : 0;
    // Keeps the text clear of the arrows. With a client width of 100, a button of 15 and no
    // border, the right edge is 100 - 15 - 2 - 2 = 81.
    TRect loc(margin, margin, ClientWidth() - FButton->Width() - margin - 2, ClientHeight() + 1);
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&loc));
}

void TVivIdovEdit::SetFlatRect(bool FlatLook) {
    if (!HandleAllocated()) return;
    const int w = ClientWidth() - FButton->Width();
    // For a client width of 100 and a button of 15, w is 85: the text ends at 81 in the flat look
    // and at 83 otherwise.
    TRect loc = FlatLook ? TRect(2, 4, w - 4, ClientHeight() - 4) : TRect(0, 0, w - 2, ClientHeight());
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&loc));
}

int TVivIdovEdit::GetMinHeight() { return SpinText::MinEditHeight(Font(), BorderStyle() == bsSingle); }

void TVivIdovEdit::SetDirection(TSpinDirection Value) {
    if (Value == FDirection) return;
    FDirection = Value;
    SpinText::TurnArrows(*this, FButton, Value);
}

void TVivIdovEdit::SetEditAign(TEditAlign Value) {
    if (Value == FEditAlign) return;
    FEditAlign = Value;
    // The alignment takes effect in CreateParams, so an existing window must be made anew; without
    // one, the stored value waits for the first creation.
    if (HandleAllocated()) RecreateWnd();
}

void TVivIdovEdit::SetSpinFlat(bool Value) {
    FSpinFlat = Value;
    SpinText::SetArrowsFlat(FButton, Value);
}

void TVivIdovEdit::SetSpinTransparent(bool Value) {
    if (Value == FSpinTransparent) return;
    FSpinTransparent = Value;
    SpinText::SetArrowsTransparent(*this, FButton, Value);
}

void TVivIdovEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateLabel();
}

// While loading, several setters only store their value. This applies what they left undone, once
// the base class has ended the loading state.
void TVivIdovEdit::Loaded() {
    TCustomMaskEdit::Loaded();
    FNormalColor = Color();
    // SetSpinType below reads the value back from the text, so the stored date, time or
    // hexadecimal value must be in the text first.
    if (FSpinType == sptDate) SetText(DateToStr(FDateValue));
    if (FSpinType == sptTime) SetText(FormatDateTime(FShowSeconds ? "h:nn:ss" : "h:nn", FTimeValue));
    if (FSpinType == sptHex) SetText("0x" + IntToHex(FHexValue, 1));
    SetSpinType(FSpinType);  // now rewrites and clamps the value
    // SetFlat returns at once when nothing changes. Turning the flag over first makes it do its
    // work: a loaded true becomes false here, and SetFlat(true) then applies the flat look.
    FFlat = !FFlat;
    SetFlat(!FFlat);
    SetBounds(Left(), Top(), Width(), Height());
    FMonthFirst = MonthFirst();
    // SetEnabledEx leaves the label alone while loading, so a disabled edit greys its label here.
    if (FLabel != nullptr && !Enabled() && !FLabelAlwaysEnabled) FLabel->SetEnabled(false);
}

// ---- the label -----------------------------------------------------------------------------

void TVivIdovEdit::CreateLabel() {
    // The edit owns the label, which is therefore freed with it and needs no delete in the
    // destructor.
    FLabel = new TLabel(this);
    FLabel->SetParent(Parent());
    FLabel->SetFocusControl(this);
    FLabel->Font()->Assign(Font());
}

String TVivIdovEdit::GetLabelCaption() { return FLabel != nullptr ? FLabel->Caption() : String(); }

void TVivIdovEdit::SetLabelCaption(const String& Value) {
    if (FLabel == nullptr) CreateLabel();
    FLabel->SetCaption(Value);
    UpdateLabel();
}

void TVivIdovEdit::SetLabelPosition(TLabelPosition Value) {
    FLabelPosition = Value;
    UpdateLabel();
}

void TVivIdovEdit::SetLabelMargin(Integer Value) {
    FLabelMargin = Value;
    UpdateLabel();
}

void TVivIdovEdit::SetLabelTransparent(bool Value) {
    FLabelTransparent = Value;
    UpdateLabel();
}

void TVivIdovEdit::SetLabelAlwaysEnabled(bool Value) {
    FLabelAlwaysEnabled = Value;
    if (Value && FLabel != nullptr) FLabel->SetEnabled(true);
}

void TVivIdovEdit::UpdateLabel() {
    if (FLabel == nullptr) return;
    // A label made before the edit had a parent joins it there.
    if (FLabel->Parent() != Parent()) FLabel->SetParent(Parent());
    FLabel->SetTransparent(FLabelTransparent);
    // BoundsRect is in the parent's coordinates, which the label shares because both have the same
    // parent.
    const TRect e = BoundsRect();
    const int lh = FLabel->Height(), lw = FLabel->Width();
    // The caption's width is its widest line: a caption of two lines beside the edit
    // would otherwise stand off by the width of the other one.
    int w = 0;
    {
        TBitmap measure;
        measure.Canvas()->SetFont(FLabel->Font());
        const String caption = FLabel->Caption();
        // Walks the caption line by line. For "Ab\nCde" it measures 0 to 2, then 3 to 6, and stops
        // at start 7. The carriage return of a two-character line break is dropped so that it adds
        // no width.
        for (size_t start = 0; start <= caption.size();) {
            size_t end = caption.find('\n', start);
            if (end == String::npos) end = caption.size();
            String line = caption.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            w = std::max(w, measure.Canvas()->TextWidth(line));
            start = end + 1;
        }
    }
    const int m = FLabelMargin;
    // An edit 24 high with a label 14 high puts the label 5 below the edit's top; a taller label
    // gives a negative offset and starts above it.
    const int middleTop = e.Top + (e.Height() - lh) / 2;
    const int middleLeft = e.Left + (e.Width() - lw) / 2;
    int top = e.Top, left = e.Left;
    switch (FLabelPosition) {
    // With the edit at 100, a widest line of 40 and a margin of 4, the label starts at 56 and its
    // text ends 4 before the edit.
    case lpLeftTop: top = e.Top; left = e.Left - w - m; break;
    case lpLeftCenter: top = middleTop; left = e.Left - w - m; break;
    case lpLeftBottom: top = e.Top + e.Height() - lh; left = e.Left - w - m; break;
    case lpTopLeft: top = e.Top - lh - m; left = e.Left; break;
    case lpBottomLeft: top = e.Top + e.Height() + m; left = e.Left; break;
    case lpLeftTopLeft: top = e.Top; left = e.Left - m; break;
    case lpLeftCenterLeft: top = middleTop; left = e.Left - m; break;
    case lpLeftBottomLeft: top = e.Top + e.Height() - lh; left = e.Left - m; break;
    case lpTopCenter: top = e.Top - lh - m; left = middleLeft; break;
    case lpBottomCenter: top = e.Top + e.Height() + m; left = middleLeft; break;
    }
    FLabel->SetBounds(left, top, FLabel->Width(), FLabel->Height());
    FLabel->Font()->Assign(&FLabelFont);
}

void TVivIdovEdit::SetEnabledEx(bool Value) {
    // Read before the base call changes it, so that the label is touched only on a real change.
    const bool previous = Enabled();
    TCustomMaskEdit::SetEnabled(Value);
    if (IsLoading() || ComponentState().contains(csDesigning) || Value == previous || FLabel == nullptr) return;
    FLabel->SetEnabled(Value || FLabelAlwaysEnabled);
}

void TVivIdovEdit::SetVisible(bool Value) {
    TCustomMaskEdit::SetVisible(Value);
    if (FLabel != nullptr) FLabel->SetVisible(Value);
}

// ---- flat and transparent looks ------------------------------------------------------------

void TVivIdovEdit::SetFlat(bool Value) {
    // The colour and border may not be loaded yet, so only the flag is kept; Loaded applies the
    // look.
    if (IsLoading()) {
        FFlat = Value;
        return;
    }
    if (Value == FFlat) return;
    FFlat = Value;
    if (Value) {
        // The current colour is kept so that leaving the flat look can bring it back.
        FNormalColor = Color();
        SetBorderStyle(bsNone);
        // Comes after the border change, which alters the client area and can recreate the window,
        // where CreateWnd sets its own rectangle.
        SetFlatRect(true);
    } else {
        SetColor(FNormalColor);
        SetBorderStyle(bsSingle);
        SetFlatRect(false);
    }
    Invalidate();
}

void TVivIdovEdit::SetFlatLineColor(TColor Value) {
    FFlatLineColor = Value;
    Invalidate();
}

void TVivIdovEdit::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Invalidate();
}

void TVivIdovEdit::PaintWindow(HDC DC) {
    TCustomMaskEdit::PaintWindow(DC);
    if (!FFlat) return;
    TRect r;
    // The text rectangle gives the line its left and right ends; its height is the edit's last
    // pixel row, such as 20 for a height of 21.
    Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(FFlatLineColor));
    HGDIOBJ saved = SelectObject(DC, pen);
    // A null region removes the clipping, so the line is drawn whole even when only part of the
    // edit is being repainted.
    SelectClipRgn(DC, nullptr);
    MoveToEx(DC, r.Left, Height() - 1, nullptr);
    LineTo(DC, r.Right, Height() - 1);
    // A pen must not be deleted while it is selected, so the old one goes back first.
    SelectObject(DC, saved);
    DeleteObject(pen);
}

void TVivIdovEdit::EraseThroughParent(TMessage& Message) {
    TWinControl* parent = Parent();
    if (parent == nullptr) {
        // A result of 1 tells Windows that the background is done, so it does no erasing of its
        // own.
        Message.Result = 1;
        return;
    }
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    const int saved = SaveDC(dc);
    // The parent's client coordinates line up with the edit's.
    const TPoint at = parent->ScreenToClient(ClientOrigin());
    // With the edit's client area at (30, 10) in the parent, the parent's point (30, 10) lands on
    // the edit's (0, 0). The parent then paints the very part that lies behind the edit. RestoreDC
    // undoes the shift before the edit draws its text.
    SetWindowOrgEx(dc, at.X, at.Y, nullptr);
    parent->Perform(WM_ERASEBKGND, Message.WParam, 0);
    parent->PaintControls(dc, nullptr);
    RestoreDC(dc, saved);
    Message.Result = 1;
}

// ---- messages ------------------------------------------------------------------------------

void TVivIdovEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN: {
        // Kept before the base class runs, because key handlers may change the key; with
        // ReturnIsTab, KeyDown turns Enter into Tab.
        const WPARAM key = Message.WParam;
        TCustomMaskEdit::WndProc(Message);
        // Ctrl+Enter steps up once.
        if (key == VK_RETURN && GetKeyState(VK_CONTROL) < 0) PostMessage(Handle(), WM_KEYDOWN, VK_UP, 0);
        return;
    }
    case WM_CHAR:
        // A character used up here never reaches the base class, so KeyPress and its filter do not
        // see it.
        if (CharMessage(Message)) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_CUT:
    case WM_PASTE:
    case CM_ENTER:
        if (!SpinText::Admit(*this, FEditorEnabled, Message)) return;
        break;
    case CM_EXIT:
        TCustomMaskEdit::WndProc(Message);
        // The limits are applied after the base class has handled the exit, so they act on the
        // text as it stands then.
        ClampOnExit();
        return;
    case CM_MOUSEENTER:
        TCustomMaskEdit::WndProc(Message);
        // Focusing a hidden or disabled control is an error, hence the CanFocus test.
        if (FAutoFocus && CanFocus()) SetFocus();
        return;
    case CM_FONTCHANGED:
        TCustomMaskEdit::WndProc(Message);
        // The label's font follows the edit's only during loading and design; at run time the two
        // change separately. The assignment also updates the label through the font's OnChange.
        if (IsLoading() || ComponentState().contains(csDesigning)) FLabelFont.Assign(Font());
        SetFlatRect(FFlat);
        return;
    case WM_ERASEBKGND:
        if (FTransparent) {
            EraseThroughParent(Message);
            return;
        }
        break;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
        TCustomMaskEdit::WndProc(Message);
        // Set after the base class has prepared the device context, so that the text is drawn
        // without a filled box behind it.
        if (FTransparent) SetBkMode(reinterpret_cast<HDC>(Message.WParam), TRANSPARENT);
        return;
    case CN_COMMAND:
        // With a transparent background, changed text would be drawn over the old, so each change
        // repaints the whole edit.
        if (FTransparent && Message.WParamHi() == EN_CHANGE) Invalidate();
        break;
    case WM_SIZE: {
        TCustomMaskEdit::WndProc(Message);
        EditSideButton::FitAfterResize(*this, FButton, GetMinHeight());
        // Runs after the button has been fitted, because the rectangle is worked out from the
        // button's width.
        SetEditRect();
        return;
    }
    default:
        break;
    }
    // Reached only by messages whose case ended in break or that have no case; the others have
    // returned, so none is handled twice by the base class.
    TCustomMaskEdit::WndProc(Message);
}
