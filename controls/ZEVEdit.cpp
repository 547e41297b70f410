/*
 * Draws and measures a single-line edit with its own custom buttons, password masking and
 * auto-completion. Text changes pass through ChangedText, which derives FShownText from FText;
 * painting, caret placement and mouse hits all work on that shown text. They also share FTextRect
 * and FScrollOffset: SetCaret changes the offset when the caret would leave the text area and then
 * has DrawText repaint. ModifyPaintRect takes the room for the buttons from the right of the paint
 * area. Positions in the text count from 1.
 */
#include "controls/ZEVEdit.h"

#include <algorithm>
#include <cstdlib>

#include "controls/ZEVEditAutoComplete.h"
#include "controls/ZEVLabel.h"
#include "controls/base/ZEVButtonBase.h"
#include "controls/base/ZEVGraph.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/TextLayout.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

TZEVCustomEdit::TZEVCustomEdit(TComponent* AOwner)
    : TZEVBaseEdit(AOwner), FCustomButtons(std::make_unique<TZEVSpecialButtons>(this, true)) {
    FSelectAllToEnd = true;
}

TZEVCustomEdit::~TZEVCustomEdit() {
    SetAutoComplete(nullptr);
    // Released while the edit is still whole, since the buttons were created with a pointer to it.
    FCustomButtons.reset();
}

void TZEVCustomEdit::SetAutoComplete(TZEVEditAutoComplete* Value) {
    if (Value == FAutoComplete) return;
    if (FAutoComplete != nullptr) FAutoComplete->RemoveFreeNotification(this);
    FAutoComplete = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

bool TZEVCustomEdit::BackOneMore() {
    return FAutoComplete != nullptr && FAutoComplete->Enabled() && FAutoComplete->Mode().contains(amText);
}

void TZEVCustomEdit::FinishedSetSelText() {
    if (FAutoComplete != nullptr) FAutoComplete->AutoCompleteText(this, Text());
}

void TZEVCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVBaseEdit::Notification(AComponent, Operation);
    // The component is being freed, so the pointer is just dropped.
    if (Operation == opRemove && AComponent == FAutoComplete) FAutoComplete = nullptr;
}

void TZEVCustomEdit::SetPasswordChar(char Value) {
    if (FPasswordChar == Value) return;
    FPasswordChar = Value;
    ChangedText(1);
}

void TZEVCustomEdit::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    CorrectBounds();
}

void TZEVCustomEdit::SetCustomButtonWidth(Integer Value) {
    if (FCustomButtonWidth == Value) return;
    FCustomButtonWidth = Value;
    if (Parent() != nullptr && HandleAllocated()) Perform(WM_SIZE, 0, 0);
}

void TZEVCustomEdit::SetCustomButtonStyle(TZEVUserButtonStyle Value) {
    if (FCustomButtonsStyle == Value) return;
    FCustomButtonsStyle = Value;
    if (!IsLoading() && !IsUpdating() && HandleAllocated()) Perform(WM_SIZE, 0, 0);
}

// Turning this on copies the edit's visual style to the buttons at once, and DoThemeChanged
// repeats that later. Turning it off leaves the buttons as they are.
void TZEVCustomEdit::SetCustomButtonXP(bool Value) {
    if (FCustomButtonParentCtlXP == Value) return;
    FCustomButtonParentCtlXP = Value;
    if (Value) SetCustomButtonsCtlXP(CtlXP());
}

void TZEVCustomEdit::SetCustomButtonsCtlXP(bool Value) {
    for (int i = 0; i < FCustomButtons->Count(); ++i) FCustomButtons->GetItem(i)->SetCtlXP(Value);
}

void TZEVCustomEdit::DoThemeChanged() {
    TZEVBaseEdit::DoThemeChanged();
    if (FCustomButtonParentCtlXP && FCustomButtons != nullptr) SetCustomButtonsCtlXP(CtlXP());
}

void TZEVCustomEdit::BtnClick(Integer Index) {
    if (Index >= 0 && Index < FCustomButtons->Count()) FCustomButtons->GetItem(Index)->DoClick(this);
}

void TZEVCustomEdit::DoAClick(TObject* Btn, Integer Index) {
    if (OnBtnClick) OnBtnClick(this, Btn, Index);
}

// Derives the height from the font and widens the edit if the buttons need it, but never narrows
// it. A 13 pixel row with bmWindows gives 13 * 5 / 4 + 5 = 21, the division rounding down. Two
// buttons of 20 need a width of at least 2 * 20 + 30 = 70. Without FAutoSize only the canvas font
// is brought up to date.
void TZEVCustomEdit::CorrectBounds() {
    if (IsUpdating() || IsLoading() || IsDestroying() || !HandleAllocated()) return;
    Canvas()->Font()->Assign(Font());
    if (!FAutoSize) return;
    const Integer row = RowHeight("Qp");
    const int h = Bevel()->Mode() == bmWindows ? row * 5 / 4 + 5 : row * 5 / 4 + 2 * BevelExt();
    const int w = std::max<int>(Width(), FCustomButtons->Count() * FCustomButtonWidth + 30);
    SetBounds(Left(), Top(), w, h);
}

// The masked text has as many characters as FText, so caret and selection positions fit both.
void TZEVCustomEdit::CreateSpecialText(String& S) {
    S = FPasswordChar != '\0' ? String(FText.size(), FPasswordChar) : FText;
}

void TZEVCustomEdit::ChangedText(Integer At) {
    // The shown text must be rebuilt before the base handles the change, or it would work with the
    // old one.
    CreateSpecialText(FShownText);
    TZEVBaseEdit::ChangedText(At);
}

void TZEVCustomEdit::SetNewText() {
    FShownLength = static_cast<Integer>(FText.size());
    SetInteger(2, 0);
    ChangedText(1);
    if (Focused()) SetCaret();
}

// Reserves one pixel more than the buttons take, as a gap. With a right edge of 200 and two
// buttons of 20 the edge moves to 159, and the buttons start at 160 and 180.
void TZEVCustomEdit::ModifyPaintRect() {
    const int count = FCustomButtons->Count();
    if (count == 0) return;
    FPaintRect.Right -= count * FCustomButtonWidth + 1;
    for (int i = 0; i < count; ++i) {
        TZEVSpeedButton* b = FCustomButtons->GetItem(i)->Btn();
        if (b == nullptr) continue;
        b->SetButtonStyle(FCustomButtonsStyle);
        const int top = (Bevel()->Mode() == bmWindows && !UseXP()) ? 0 : FPaintRect.Top;
        b->SetBounds(FPaintRect.Right + 1 + i * FCustomButtonWidth, top, FCustomButtonWidth,
                     FPaintRect.Bottom - FPaintRect.Top);
    }
}

// Gives the x where the text starts, without the scroll offset. In a text area from 4 to 104, a
// text 40 wide starts at 64 right-justified, at 34 centred and at 4 otherwise. Text wider than the
// area can start left of it.
int TZEVCustomEdit::TextOrigin(TCanvas* Canvas) {
    const int w = FTextRect.Right - FTextRect.Left;
    switch (Alignment()) {
    case taRightJustify: return FTextRect.Right - Canvas->TextWidth(FShownText);
    case taCenter: return FTextRect.Left + (w - Canvas->TextWidth(FShownText)) / 2;
    default: return FTextRect.Left;
    }
}

void TZEVCustomEdit::DrawText(Integer) {
    // An edit out of sight has no pixels to draw on: it is drawn whole when it shows.
    if (IsUpdating() || IsLoading() || IsDestroying() || ComponentState().contains(csReading) || !HandleAllocated() ||
        !Showing())
        return;
    // A negative left edge means the rectangles have not been worked out yet; SetCaret makes the
    // same test.
    if (FPaintRect.Left < 0) SetupRects();
    const bool caretShown = Caret()->Visible();
    // The caret is taken away while painting, so that its blinking does not mix with the new
    // pixels, and comes back at the end.
    if (caretShown) Caret()->Disable();
    TCanvas* c = DrawCanvas();
    c->Font()->Assign(GetFont());
    RepaintBack(FPaintRect);
    DrawSpecialTextBackground(c, FPaintRect);
    TRect r = FTextRect;
    bool clipped = false;
    if (FScrollOffset != 0) {
        // Scrolled text starts left of the text area and would otherwise run over the border.
        IntersectClipRect(c->Handle(), FTextRect.Left, FTextRect.Top, FTextRect.Right, FTextRect.Bottom);
        clipped = true;
        r.Left -= FScrollOffset;
    }
    // Character spacing is a state of the device context and counts in every TextWidth below, so
    // it has to be set before measuring.
    SetTextCharacterExtra(c->Handle(), Font3D()->Tracing());
    if (Alignment() != taLeftJustify) r.Left = TextOrigin(c);
    const TZEVDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled};
    constexpr unsigned flags = DT_SINGLELINE | DT_NOPREFIX;
    int selL = 0, selR = 0, d = 0, e = 0;
    const bool sel = FSelLength > 0 && !FSelectionHidden;
    if (sel) {
        // Here d shifts the highlight to the right and d + e lengthens it downwards, to allow for
        // the offsets of the 3D styles. With tdRaisedShadow, a light depth of 1 and a shadow depth
        // of 2, the bar moves by 1 and grows by 3.
        switch (Font3D()->Style()) {
        case tdSunken: e = Font3D()->LightDepth(); break;
        case tdRaised: d = Font3D()->LightDepth(); break;
        case tdSunkenShadow: d = Font3D()->ShadowDepth(); e = Font3D()->LightDepth(); break;
        case tdRaisedShadow: case tdExtrudeEnh: d = Font3D()->LightDepth(); e = Font3D()->ShadowDepth(); break;
        case tdExtrude: d = Font3D()->ShadowDepth(); break;
        default: break;
        }
        // A selection the program set past the text selects only what there is.
        selL = r.Left + c->TextWidth(::Copy(FShownText, 1, FSelStart - 1));
        // With FSelStart 3 and FSelLength 2 the left edge follows the first two characters and the
        // right edge the first four, cut off at the end of the text area.
        selR = std::min<int>(r.Left + c->TextWidth(::Copy(FShownText, 1, FSelStart + FSelLength - 1)), r.Right);
        const int bottom = std::min<int>(r.Top + RowHeight(FShownText) + d + e, FTextRect.Bottom);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(HighlightBack());
        c->Pen()->SetColor(HighlightBack());
        c->FillRect({selL + d, r.Top, selR + d, bottom});
    }
    ZEVDrawTextExt(c, FShownText, Font3D(), r, flags, styles, nullptr);
    // The whole text is already drawn; the selected part is now drawn again over it in the
    // highlight colour, starting where the highlight was measured.
    if (sel) {
        c->Font()->SetColor(HighlightText());
        ZEVDrawTextExt(c, ::Copy(FShownText, FSelStart, FSelLength), Font3D(), {selL, r.Top, selR + d + e, r.Bottom},
                       flags, styles, nullptr);
    }
    // Spacing and clipping would otherwise stay in the device context and affect later drawing.
    SetTextCharacterExtra(c->Handle(), 0);
    if (clipped) SelectClipRgn(c->Handle(), nullptr);
    CopyBack();
    if (caretShown) Caret()->Enable();
}

// Finds the caret's x from the width of the text before FCursorPos, scrolls if that lies outside
// the text area, and then places the caret. An empty text uses the edge or middle that the
// alignment gives.
void TZEVCustomEdit::SetCaret() {
    if (!Focused() || !Caret()->Visible() || !HandleAllocated()) return;
    if (FPaintRect.Left < 0) SetupRects();
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    SetTextCharacterExtra(c->Handle(), Font3D()->Tracing());
    const int w = FTextRect.Right - FTextRect.Left;
    const int tw = c->TextWidth(FShownText);
    int x0 = FTextRect.Left, a = FTextRect.Left;
    if (Alignment() == taRightJustify) { a = FTextRect.Right; x0 = a - tw; }
    else if (Alignment() == taCenter) { x0 = FTextRect.Left + (w - tw) / 2; a = FTextRect.Left + w / 2; }
    switch (Font3D()->Style()) {
    case tdSunken: case tdSunkenShadow: x0 += Font3D()->ShadowDepth(); break;
    case tdRaised: case tdRaisedShadow: x0 += Font3D()->LightDepth(); break;
    default: break;
    }
    x0 -= 1;
    const int before = FShownText.empty() ? 0 : c->TextWidth(::Copy(FShownText, 1, FCursorPos - 1));
    if (!FShownText.empty()) a = x0 + before - FScrollOffset;
    // For an area from 4 to 104 and a caret at 110, a becomes 10 and the offset grows by 12, which
    // brings the caret to 98, inside the right edge.
    if (a > FTextRect.Right) {
        a = a + FTextRect.Left - FTextRect.Right;
        FScrollOffset += a + 2;
        DrawText(-1);
    } else if (a < FTextRect.Left && FScrollOffset != 0) {
        // With an offset of 50, a left edge of 4 and a caret at -10, the offset falls to 50 - 10 -
        // 4 - 2 = 34 and the caret lands at 6. The limit of 0 keeps the text from scrolling past
        // its start.
        FScrollOffset = std::max(0, FScrollOffset - std::abs(a) - FTextRect.Left - 2);
        DrawText(-1);
    }
    int x = x0;
    // Computed again because the offset may just have changed.
    if (!FShownText.empty()) x = x0 + before - FScrollOffset;
    SetTextCharacterExtra(c->Handle(), 0);
    // The added 1 gives back the pixel taken from x0 above, so that pixel counts only in the
    // scroll test.
    SetZEVCaretPos(x + 1, FTextRect.Top);
}

// Returns the caret position nearest to P, from 1 to the length plus 1, by comparing P.X with the
// middle of each character. With the text starting at 4 and characters 8 wide, the first middle is
// at 8: an x of 8 gives 1 and 9 gives 2. An empty text gives 1.
Integer TZEVCustomEdit::CalcMousePos(TPoint P) {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    SetTextCharacterExtra(c->Handle(), Font3D()->Tracing());
    const int o = TextOrigin(c);
    const Integer len = static_cast<Integer>(FShownText.size());
    Integer i = 1;
    for (; i <= len; ++i) {
        const int right = o + c->TextWidth(FShownText.substr(0, i)) - FScrollOffset;
        if (right - c->TextWidth(FShownText.substr(i - 1, 1)) / 2 >= P.X) break;
    }
    SetTextCharacterExtra(c->Handle(), 0);
    return i;
}

// The older single "CustomButtonStyle" held a button style whose visual-style names
// also turn the first custom button's visual style on or off.
void TZEVCustomEdit::DefineProperties(TFiler* Filer) {
    TZEVBaseEdit::DefineProperties(Filer);
    Filer->DefineProperty(
        "CustomButtonStyle",
        [this](TReader* Reader) {
            TZEVUserButtonStyle style = FCustomButtonsStyle;
            bool themed = false;
            ZEVButtonReadExtStyle(Reader, style, themed);
            SetCustomButtonStyle(style);
            if (FCustomButtons->Count() > 0 && FCustomButtons->GetItem(0)->CtlXP() != themed)
                FCustomButtons->GetItem(0)->SetCtlXP(themed);
        },
        nullptr, false);
}

void TZEVCustomEdit::Loaded() {
    TZEVBaseEdit::Loaded();
    // CorrectBounds does nothing while loading, so the size is settled here, after the base has
    // ended the loading state.
    CorrectBounds();
}

void TZEVCustomEdit::GetCommandKey(Word& Key, TShiftState Shift) {
    // A single line has no rows to move between, so up and down act as left and right; the change
    // must come before the base handles the key.
    if (Key == VK_UP) Key = VK_LEFT;
    else if (Key == VK_DOWN) Key = VK_RIGHT;
    TZEVBaseEdit::GetCommandKey(Key, Shift);
    // Tested after the base call, which receives Key by reference and may have changed it.
    if (Key == VK_RETURN && FAutoComplete != nullptr && FAutoComplete->AddUnknownOn().contains(aaControlReturn))
        FAutoComplete->Add(this, Text());
}

void TZEVCustomEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        // The base goes first, so that the new font, or the new bevel in the next case, is in
        // force when the height is worked out.
        TZEVBaseEdit::WndProc(Message);
        CorrectBounds();
        return;
    case CM_ZEVBEVELCHANGED:
        TZEVBaseEdit::WndProc(Message);
        CorrectBounds();
        return;
    case WM_KILLFOCUS:
        TZEVBaseEdit::WndProc(Message);
        if (FAutoComplete != nullptr && FAutoComplete->AddUnknownOn().contains(aaControlExit))
            FAutoComplete->Add(this, Text());
        return;
    // The cast to unsigned keeps a character above 127 from turning into a negative result.
    case EM_GETPASSWORDCHAR: Message.Result = static_cast<unsigned char>(FPasswordChar); return;
    case EM_SETPASSWORDCHAR: SetPasswordChar(static_cast<char>(Message.WParam & 0xFF)); return;
    default: break;
    }
    TZEVBaseEdit::WndProc(Message);
}

TZEVLabeledEdit::TZEVLabeledEdit(TComponent* AOwner) : TZEVEdit(AOwner) { SetupEditLabel(); }
