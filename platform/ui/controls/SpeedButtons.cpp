/*
 * Runs a button without a window of its own through its mouse tracking, group logic and painting.
 * FDown is the lasting state, FState the look of the moment, and FDragging marks a press in
 * progress. MouseDown starts the press, MouseMove follows the pointer, and MouseUp settles both
 * states and then calls Click. Buttons of one group find each other through the parent's control
 * list.
 */
#include "platform/ui/controls/SpeedButtons.h"

#include "platform/gfx/Gdi.h"
#include "platform/ui/Hotkeys.h"
#include "platform/gfx/TextOut.h"

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // The set leaves out csClickEvents; MouseUp calls Click itself once the state is settled.
    SetControlStyle(TControlStyleSet{csCaptureMouse, csDoubleClicks});
    SetBounds(Left(), Top(), 23, 22);
    FGlyph.OnChange = [this](TObject*) { Invalidate(); };
}

// FGlyph is destroyed after this body, so its handler is dropped first and can't call into a
// button being torn down.
TSpeedButton::~TSpeedButton() { FGlyph.OnChange = nullptr; }

void TSpeedButton::SetGroupIndex(int Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}
void TSpeedButton::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}
void TSpeedButton::SetMargin(int Value) {
    FMargin = Value;
    Invalidate();
}
void TSpeedButton::SetSpacing(int Value) {
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
    // Without a group there is nothing to hold the button down, so a request for down becomes up.
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    if (FDown && !FAllowAllUp) {
        // The last button down of a group stays down unless all may be up.
        bool another = false;
        if (TWinControl* p = Parent())
            for (int i = 0; i < p->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i)); b && b != this && b->FGroupIndex == FGroupIndex && b->FDown)
                    another = true;
        if (!another) return;
    }
    FDown = Value;
    FState = Value ? bsExclusive : bsUp;
    Invalidate();
    // FDown is set before this call because UpdateExclusive raises the others only when this
    // button is down.
    if (Value) UpdateExclusive();
}

// Passes this button's AllowAllUp to its whole group, so the members agree, and raises the others
// if this one is down. It writes their fields directly: SetDown would apply the last-button rule
// and call back here.
void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || Parent() == nullptr) return;
    TWinControl* p = Parent();
    for (int i = 0; i < p->ControlCount(); ++i) {
        auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i));
        if (b == nullptr || b == this || b->FGroupIndex != FGroupIndex) continue;
        b->FAllowAllUp = FAllowAllUp;
        if (FDown && b->FDown) {
            b->FDown = false;
            b->FState = bsUp;
            b->Invalidate();
        }
    }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    // A button already down keeps its held look, but the press is still tracked so that the
    // release can toggle it.
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    const bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    // Dragging off a pressed button shows it up again, and coming back shows it pressed, which
    // tells the user whether a release will count.
    TButtonState want = FDown ? bsExclusive : bsUp;
    if (inside && !FDown) want = bsDown;
    if (want != FState) {
        FState = want;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging || Button != mbLeft) return;
    FDragging = false;
    const bool click = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    if (FGroupIndex == 0) {
        FState = bsUp;
        Invalidate();
    } else if (click) {
        SetDown(!FDown);
        if (FDown) FState = bsExclusive;
        Invalidate();
    } else {
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    }
    // Click comes last, so its handlers already see the new Down value.
    if (click) Click();
}

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    // Enabled is compared with FState at paint time. Disabling also ends a press in progress, and
    // enabling again restores the held look from FDown.
    if (!Enabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
    }
    const bool pressed = FState == bsDown || FState == bsExclusive;
    TRect r = ClientRect();
    if (!FFlat && FTransparent) {
        // BF_ADJUST shrinks r to the space inside the edge, where the glyph and caption are laid
        // out; DFCS_ADJUSTRECT does the same below.
        DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
    } else if (!FFlat) {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0u));
    } else {
        if (!FTransparent) {
            c->Brush()->SetColor(Color());
            c->Brush()->SetStyle(bsSolid);
            c->FillRect(r);
        }
        if (pressed || (FMouseInControl && Enabled())) {
            TRect e = r;
            DrawEdge(dc, &e, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        // The flat frame comes and goes, so r shrinks by a fixed pixel either way and the contents
        // don't jump under the mouse.
        InflateRect(&r, -1, -1);
    }
    if (FState == bsExclusive && !FMouseInControl) {
        // A held-down button shows the checker of face and highlight.
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left + ((y + r.Left) & 1); x < r.Right; x += 2) c->SetPixels(x, y, clBtnHighlight);
    }
    c->SetFont(Font());
    dc = c->Handle();  // with the font selected
    TSize text{0, 0};
    const String& caption = Caption();
    if (!caption.empty()) {
        TRect m(0, 0, r.Width(), 0);
        // DT_CALCRECT only measures: it sets m to the text's size and draws nothing.
        DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &m, DT_SINGLELINE | DT_CALCRECT);
        text = {m.Width(), m.Height()};
    }
    TPoint glyphAt;
    TRect textRect;
    FGlyph.Layout(r, text, FLayout, FMargin, FSpacing, glyphAt, textRect);
    if (pressed) {
        // Glyph and caption move one pixel right and down together, so the face seems to sink.
        ++glyphAt.X;
        ++glyphAt.Y;
        OffsetRect(&textRect, 1, 1);
    }
    FGlyph.Draw(c, glyphAt, FState);
    if (!caption.empty()) DrawButtonCaption(c, caption, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled());
}

void TSpeedButton::WndProc(TMessage& Message) {
    TGraphicControl::WndProc(Message);
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        FMouseInControl = true;
        // Only a flat button's frame depends on the mouse, so other buttons are not repainted
        // here.
        if (FFlat) Invalidate();
        break;
    case CM_MOUSELEAVE:
        FMouseInControl = false;
        if (FFlat) Invalidate();
        break;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        Invalidate();
        break;
    case CM_DIALOGCHAR:
        if (Enabled() && Visible() && IsHotkey(static_cast<Word>(Message.WParam), Caption())) {
            Click();
            // A result of 1 marks the character as taken.
            Message.Result = 1;
        }
        break;
    }
}
