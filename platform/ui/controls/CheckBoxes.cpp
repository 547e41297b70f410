/*
 * Windowed check boxes and radio buttons that paint their own box and caption and turn presses
 * into state changes. The shared base tracks a press in FPressed: the left button or Space sets
 * it, and the release clears it and calls Toggle. Each derived class supplies Toggle and a
 * FrameState that maps its state to DrawFrameControl flags. The setters store the new state,
 * request a repaint and then call Click, so a handler reads the new state. A caption hotkey
 * reaches Toggle directly, without the pressed look.
 */
#include "platform/ui/controls/CheckBoxes.h"

#include "platform/ui/controls/ButtonGlyphs.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/Hotkeys.h"
#include "platform/gfx/TextOut.h"
#include "platform/win/VirtualKeys.h"

namespace {
constexpr int BoxSize = 13;
}

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csSetCaption, csDoubleClicks, csCaptureMouse});
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
}

void TButtonControl::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

TRect TButtonControl::BoxRect() const {
    // Centres the box vertically: in a control 17 high, (17 - 13) / 2 gives 2, so the box runs
    // from 2 to 15.
    const int top = (Height() - BoxSize) / 2;
    const int left = FAlignment == taLeftJustify ? Width() - BoxSize : 0;
    return TRect(left, top, left + BoxSize, top + BoxSize);
}

void TButtonControl::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    TRect box = BoxRect();
    unsigned state = FrameState();
    if (!Enabled()) state |= DFCS_INACTIVE;
    if (FPressed) state |= DFCS_PUSHED;
    DrawFrameControl(c->Handle(), &box, DFC_BUTTON, state);

    c->SetFont(Font());
    const String& text = Caption();
    // Leaves four pixels between box and caption. At width 97 with the box on the right, the box
    // starts at 84 and the caption area ends at 80.
    TRect t = FAlignment == taLeftJustify ? TRect(0, 0, box.Left - 4, Height()) : TRect(box.Right + 4, 0, Width(), Height());
    TRect measure = t;
    // DT_CALCRECT only shrinks or grows the rectangle to the text's size and draws nothing; the
    // measured size then places both the caption and its focus frame.
    DrawText(c->Handle(), text.c_str(), static_cast<int>(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
    TRect text_r(t.Left, (Height() - measure.Height()) / 2, t.Left + measure.Width(), (Height() - measure.Height()) / 2 + measure.Height());
    // Moves the caption against the box: a text 50 wide in an area of 80 shifts by 30.
    if (FAlignment == taLeftJustify) OffsetRect(&text_r, t.Width() - measure.Width(), 0);
    DrawButtonCaption(c, text, text_r, DT_SINGLELINE, Enabled());
    if (Focused() && !text.empty()) {
        InflateRect(&text_r, 1, 1);
        c->DrawFocusRect(text_r);
    }
}

void TButtonControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (Enabled() && Visible() && IsHotkey(static_cast<Word>(Message.WParam), Caption())) {
            if (CanFocus()) SetFocus();
            Toggle();
            Message.Result = 1;
            return;
        }
        break;
    case WM_GETDLGCODE:
        Message.Result = DLGC_BUTTON;
        return;
    }
    // The inherited handling runs before the repaint is requested, after it has dealt with the
    // change.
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

void TButtonControl::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Holding Space repeats the key-down, so only the first one starts a press.
    if (Key == VK_SPACE && !FPressed) {
        FPressed = true;
        Invalidate();
    }
}

void TButtonControl::KeyUp(Word& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    if (Key == VK_SPACE && FPressed) {
        // The press is cleared before Toggle, because Toggle can run the program's OnClick, which
        // must not find the control still pressed.
        FPressed = false;
        Invalidate();
        Toggle();
    }
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus()) SetFocus();
    FPressed = true;
    Invalidate();
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    // Read before FPressed is cleared below. A release away from the control ends the press
    // without toggling; csCaptureMouse is what lets such a release arrive here.
    const bool wasPressed = FPressed && Button == mbLeft;
    FPressed = false;
    if (wasPressed) {
        Invalidate();
        if (inside) Toggle();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- check box ----------------------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
    // Setting the current state again does nothing, so a handler that assigns the same value does
    // not run itself again.
    if (FState == Value) return;
    FState = Value;
    Invalidate();
    Click();
}

unsigned TCustomCheckBox::FrameState() const {
    switch (FState) {
    case cbChecked: return DFCS_BUTTONCHECK | DFCS_CHECKED;
    case cbGrayed: return DFCS_BUTTON3STATE | DFCS_CHECKED;
    default: return DFCS_BUTTONCHECK;
    }
}

void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
    }
}

// ---- radio button ---------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(Left(), Top(), 113, 17);
}

unsigned TRadioButton::FrameState() const { return DFCS_BUTTONRADIO | (FChecked ? DFCS_CHECKED : 0u); }

void TRadioButton::SetChecked(bool Value) {
    // A click on a radio button that is already checked ends here, without a repaint or an
    // OnClick.
    if (FChecked == Value) return;
    FChecked = Value;
    Invalidate();
    if (!Value) return;
    // The siblings are unchecked before Click, so a handler sees at most this one checked. Their
    // SetChecked(false) returns before reaching this loop, so they neither recurse nor fire
    // OnClick. Only direct children of the same parent form the group.
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other != nullptr && other != this)
                other->SetChecked(false);
    Click();
}
