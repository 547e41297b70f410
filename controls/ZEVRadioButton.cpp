/*
 * Checks one radio button at a time among those of a parent, and draws the glyph, the caption and
 * the focus frame. The focus and the hotkey both lead to SetChecked, which unchecks the siblings
 * and then clicks. The glyph strip has a fixed cell order that CellIndex relies on, and it is
 * released after each draw and when the image list or the flat look changes.
 */
#include "controls/ZEVRadioButton.h"

#include <algorithm>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/Pens.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hotkeys.h"
#include "platform/win/Messages.h"

namespace {
constexpr int RadioButtonThemePart = 2;
}  // namespace

TZEVRadioButton::TZEVRadioButton(TComponent* AOwner) : TZEVButtonControl(AOwner) {
    TControlStyleSet style = ControlStyle();
    style.include(csDoubleClicks);
    SetControlStyle(style);
    SetGlyphTransparent(true);
}

bool TZEVRadioButton::isSibling(TControl* Control) {
    return Control != this && dynamic_cast<TZEVRadioButton*>(Control) != nullptr;
}

// FChecked is stored before the siblings are visited and an equal value returns at once, so the
// nested calls go one level deep. With A checked, checking B sets B, unchecks A and then clicks B,
// so a click handler finds A already unchecked.
void TZEVRadioButton::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    if (Value) {
        if (TWinControl* parent = Parent()) {
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (TControl* c = parent->Controls(i); isSibling(c)) static_cast<TZEVRadioButton*>(c)->SetChecked(false);
        }
        if (!FFocusing) Click();
    } else if (HandleAllocated() && CanFocus() && Focused()) {
        // This needs a form as the direct owner. A button owned by something else, such as a radio
        // group, keeps the focus when it is unchecked.
        if (auto* form = dynamic_cast<TCustomForm*>(Owner())) form->SetActiveControl(nullptr);
    }
    if (HandleAllocated()) Invalidate();
}

void TZEVRadioButton::GetIMLChange(TObject* Sender) {
    ReleaseGlyph();
    GetChange(Sender);
}

void TZEVRadioButton::DoFlatChanged() {
    ReleaseGlyph();
    Invalidate();
}

void TZEVRadioButton::DoEnter() {
    TZEVButtonControl::DoEnter();
    if (!FChecked && CanModify()) SetChecked(true);
    Invalidate();
}

void TZEVRadioButton::CreateStandardGlyph() {
    // The cells run unchecked, unchecked inactive, checked, checked inactive. ListCellDivisor must
    // agree with the strip: 4 cells, or 2 * 4 = 8 when flat.
    const int set = 4;
    NewStrip(Flat() ? 2 * set : set);
    static constexpr unsigned CellStates[set] = {0, DFCS_INACTIVE, DFCS_CHECKED, DFCS_CHECKED | DFCS_INACTIVE};
    FGlyph->Canvas()->Pen()->SetStyle(psClear);
    DrawStandardCells(DFCS_BUTTONRADIO, CellStates, set);
}

int TZEVRadioButton::CellIndex() {
    return GlyphCellIndex(FChecked ? 1 : 0, 4);
}

void TZEVRadioButton::DrawFace(TCanvas* Canvas, const String& Text, TRect& R, TCanvas* GlyphCanvas, TRect& Source,
                               unsigned BiDi, TZEVDrawTextStyles Styles, bool TransparentGlyph) {
    TZEVButtonControl::DrawFace(Canvas, Text, R, GlyphCanvas, Source, BiDi, Styles, TransparentGlyph);
    // A calculating call leaves Source as the base class set it. Otherwise, with both flags given,
    // the glyph's rectangle wins because it is written last.
    if (Styles.contains(dtCalculate)) return;
    if (Styles.contains(dtRectText)) Source = FResult.TextRect;
    if (Styles.contains(dtRectGlyph)) Source = FResult.GlyphRect;
}

void TZEVRadioButton::DrawItem(TCanvas* Canvas, bool Paint, TRect& R, Integer) {
    TRect text = ClientRect();
    text.Left += 1;
    text.Right -= 1;
    R = DrawCaptionAndGlyph(Canvas, Paint, FCellWidth, text);
    if (Paint && HandleAllocated() && Focused() && FocusStyle() != fcNone) {
        Canvas->Brush()->SetStyle(bsSolid);
        if (FocusStyle() == fcControl) {
            R = ClientRect();
        } else if (FocusStyle() == fcText) {
            R.Left -= 2;
            R.Top = std::max(0, R.Top - 1);
        }
        DrawFocus(Canvas, R);
    }
    ReleaseGlyph();
}

void TZEVRadioButton::DrawGlyph(TCanvas* Canvas) { DrawGlyphCell(Canvas, RadioButtonThemePart, 2); }

void TZEVRadioButton::WndProc(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR && IsHotkey(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        // Taking the focus is enough, since DoEnter then checks the button if it can be modified.
        SetFocus();
        Message.Result = 1;
        return;
    }
    TZEVButtonControl::WndProc(Message);
}
