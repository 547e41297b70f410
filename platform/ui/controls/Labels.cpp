/*
 * Draws a caption and measures it with the same routine: the DT_CALCRECT pass of DoDrawText gives
 * AdjustBounds the label's size and Paint its vertical offset. Setters that can change the
 * measured size call AdjustBounds, while those that only place the text just repaint. WndProc
 * answers the hot key and measures again after a new caption or font.
 */
#include "platform/ui/controls/Labels.h"

#include "platform/ui/controls/ButtonGlyphs.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/Hotkeys.h"
#include "platform/gfx/TextOut.h"

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyleSet{csOpaque, csReplicatable});
    SetBounds(Left(), Top(), 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetLayout(TLabelLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    // csOpaque claims that the control paints its whole area, which a transparent label does not
    // do.
    SetControlStyle(Value ? ControlStyle() - TControlStyleSet{csOpaque} : ControlStyle() + TControlStyleSet{csOpaque});
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}

// The notification lets the label drop its pointer when the target is destroyed first; the old
// target's is withdrawn before the new one is stored.
void TCustomLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// AdjustBounds does nothing while loading, so the label is fitted here once its properties are in.
void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::DoDrawText(HDC DC, TRect& Rect, unsigned Flags) {
    String text = Caption();
    // An empty caption (or a lone hot-key mark) still measures one line high.
    if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += " ";
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    HGDIOBJ old = SelectObject(DC, Font()->Handle());
    SetBkMode(DC, TRANSPARENT);
    if (Flags & DT_CALCRECT)
        DrawText(DC, text.c_str(), static_cast<int>(text.size()), &Rect, Flags);
    else
        DrawCaptionText(DC, text, Rect, Flags, Enabled(), static_cast<TColor>(Font()->Color()));
    SelectObject(DC, old);
}

void TCustomLabel::Paint() {
    TCanvas* c = Canvas();
    if (!FTransparent) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    TRect r = ClientRect();
    unsigned flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0u);
    flags |= FAlignment == taRightJustify ? DT_RIGHT : FAlignment == taCenter ? DT_CENTER : DT_LEFT;
    if (FLayout != tlTop) {
        TRect calc = r;
        DoDrawText(c->Handle(), calc, flags | DT_CALCRECT);
        // Text 16 high in a label 40 high leaves 24: tlBottom moves it down by 24, tlCenter by 12.
        const int free = r.Height() - calc.Height();
        OffsetRect(&r, 0, FLayout == tlBottom ? free : free / 2);
    }
    DoDrawText(c->Handle(), r, flags);
}

void TCustomLabel::AdjustBounds() {
    if (!FAutoSize || ComponentState().contains(csLoading)) return;
    HDC dc = CreateCompatibleDC(nullptr);
    // Wrapped text is measured at the present width and grows only in height; otherwise
    // DT_CALCRECT widens the empty rectangle to the text.
    TRect r(0, 0, FWordWrap ? Width() : 0, 0);
    DoDrawText(dc, r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0u));
    DeleteDC(dc);
    int x = Left();
    // Keeps the aligned side in place as the width changes. At Left 10 and width 100, text 60 wide
    // moves a right-aligned label to 50, so its right edge stays at 110, and a centred one to 30.
    if (FAlignment == taRightJustify) x += Width() - r.Right;
    else if (FAlignment == taCenter) x += (Width() - r.Right) / 2;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::WndProc(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR && FFocusControl != nullptr && Enabled() && FShowAccelChar &&
        IsHotkey(static_cast<Word>(Message.WParam), Caption()) && FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
        return;
    }
    TGraphicControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) {
        AdjustBounds();
        Invalidate();
    }
}
